// In-process benchmarks of the editor:
//   oxbeam_bench [drag|bodydrag|placement|grid|persistence|history|files|journal]...  (all by default)
//   oxbeam_bench callgrind CONTROLS MOVES [bare|pM|body] (under valgrind; a drag of pBR, the same
//                                                        without readout, or a drag of pM or of the body)
//   oxbeam_bench callgrind-press CONTROLS PRESSES        (under valgrind; presses on pBR, spread)
//   oxbeam_bench callgrind-placement RUNS                (under valgrind)
//   oxbeam_bench serve-drag CONTROLS stacked|spread GRIP [bare]  (for oxbeam_drive; GRIP pBR, pM or
//                                                        body; bare: no readout)
//   oxbeam_bench callgrind-open FILE                     (under valgrind; the open and its paint)
//   oxbeam_bench write-forms DIR COUNT...                (DIR/open<COUNT>.ui, for oxbeam_launch open)
//   oxbeam_bench serve-caption                           (for oxbeam_drive caption)
//   oxbeam_bench serve-journal CONTROLS kept|unkept      (for oxbeam_drive journal; kept: the journal
//                                                        keeps the document, unkept: it does not)
//   oxbeam_bench --version                               (Qt's version)
#include "figures.h"

#include "platform/display/displaysetup.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

using namespace platform;

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", qVersion());
        return 0;
    }
    platform::setUpDisplay(); // as the editor does
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "callgrind-placement") == 0) {
        figures::placementUnderCallgrind(argc > 2 ? std::atoi(argv[2]) : 10);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "callgrind-press") == 0) {
        figures::pressUnderCallgrind(argc > 2 ? std::atoi(argv[2]) : 1000, argc > 3 ? std::atoi(argv[3]) : 5);
        return 0;
    }
    if (argc > 4 && std::strcmp(argv[1], "serve-drag") == 0)
        return figures::serveDrag(std::atoi(argv[2]), std::strcmp(argv[3], "spread") == 0, argv[4],
                                  !(argc > 5 && std::strcmp(argv[5], "bare") == 0));
    if (argc > 2 && std::strcmp(argv[1], "callgrind-open") == 0) {
        figures::openUnderCallgrind(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "write-forms") == 0) {
        QList<int> counts;
        for (int i = 3; i < argc; ++i)
            counts.append(std::atoi(argv[i]));
        return figures::writeOpenForms(QString::fromLocal8Bit(argv[2]), counts);
    }
    if (argc > 1 && std::strcmp(argv[1], "serve-caption") == 0)
        return figures::serveCaption();
    if (argc > 3 && std::strcmp(argv[1], "serve-journal") == 0)
        return figures::serveJournal(std::atoi(argv[2]), std::strcmp(argv[3], "kept") == 0);
    if (argc > 1 && std::strcmp(argv[1], "callgrind") == 0) {
        const char *how = argc > 4 ? argv[4] : "";
        const figures::Hold hold = std::strcmp(how, "pM") == 0     ? figures::Hold::Move
                                   : std::strcmp(how, "body") == 0 ? figures::Hold::Body
                                                                   : figures::Hold::BottomRight;
        figures::dragUnderCallgrind(argc > 2 ? std::atoi(argv[2]) : 1, argc > 3 ? std::atoi(argv[3]) : 200,
                                    std::strcmp(how, "bare") != 0, hold);
        return 0;
    }
    auto wanted = [&](const char *figure) {
        if (argc < 2)
            return true;
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], figure) == 0)
                return true;
        }
        return false;
    };
    if (wanted("grid"))
        figures::grid(qEnvironmentVariableIntValue("OXBEAM_GRID_RUNS") > 0 ? qEnvironmentVariableIntValue("OXBEAM_GRID_RUNS") : 50);
    if (wanted("drag"))
        figures::drag(2000);
    if (wanted("bodydrag"))
        figures::bodyDrag(2000);
    if (wanted("placement"))
        figures::placement(30);
    if (wanted("persistence"))
        figures::persistence(15);
    if (wanted("files"))
        figures::files(qEnvironmentVariableIntValue("OXBEAM_FILES_ROUNDS") > 0 ? qEnvironmentVariableIntValue("OXBEAM_FILES_ROUNDS") : 20);
    if (wanted("journal"))
        figures::journal(qEnvironmentVariableIntValue("OXBEAM_HISTORY_ROUNDS") > 0 ? qEnvironmentVariableIntValue("OXBEAM_HISTORY_ROUNDS") : 40);
    if (wanted("history"))
        figures::history(qEnvironmentVariableIntValue("OXBEAM_HISTORY_ROUNDS") > 0 ? qEnvironmentVariableIntValue("OXBEAM_HISTORY_ROUNDS") : 40);
    return 0;
}
