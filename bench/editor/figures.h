#pragma once

#include <QList>
#include <QString>

// The in-process figures; each prints its rows.
namespace figures {

void drag(int moves);
// Where a drag takes hold of the selected control.
enum class Hold { BottomRight, Move, Body };
// One drag on a document with one control, with the instruction counter
// collecting only over the moves, for a run under callgrind; without the
// readout, the document is not told of the drag.
void dragUnderCallgrind(int controls, int moves, bool readout = true, Hold hold = Hold::BottomRight);
// Presses on the bottom-right handle of the selected control among
// `controls` spread ones, each followed by an uncounted drag back, with the
// instruction counter collecting only over the press and its paint.
void pressUnderCallgrind(int controls, int presses);
// Moves of a drag begun on a control's body beside those of a drag of pM,
// and the live readout's share of a move, with 1 and 1000 controls.
void bodyDrag(int moves);
void placement(int runs);
// The second placement of new documents, then placements in a pool of 1000,
// each set counted on its own, for a run under callgrind.
void placementUnderCallgrind(int runs);
void grid(int runs);
// The memory that a history of 10,000 steps holds, and each kind of step's
// Undo and Redo against the step itself, painted, taking turns, with 1 and
// 1000 controls.
void history(int rounds);
void persistence(int runs);
// Ctrl+S of 1,000 and 5,000 buttons against a bare program's save of the
// same widgets, taking turns, and the open of that file in process.
void files(int rounds);
// Writes DIRECTORY/open<N>.ui for each count, a maximised document holding
// N buttons on a lattice that fills it, through the editor's own save, for
// the end-to-end open row (oxbeam_launch open).
// The open of a form file and the first paint of its document, counted
// alone, for a run under callgrind.
void openUnderCallgrind(const QString &path);
int writeOpenForms(const QString &directory, const QList<int> &counts);

// The journal's write of a copy after a step (a nudge), with 1 and 1000
// controls, on its own.
void journal(int rounds);
// Holds a maximised document of `controls` buttons spread out, the last one
// selected and with the focus, for the journal's row driven from outside,
// with its journal keeping the document or not; prints one READY line with
// its window, then a KEPT line with the start and end of each copy's write
// (monotonic ns), and runs until its standard input closes.
int serveJournal(int controls, bool journalled);
// Holds a maximised document of `controls` buttons, stacked as placement
// leaves them or spread, for the end-to-end drag driven from outside; prints
// one READY line with its window and where to press, and runs until its
// standard input closes. Without the readout the top bar does not follow
// the drag.
int serveDrag(int controls, bool spread, const char *grip, bool readout = true);
// One button selected, for the driver's caption rows.
int serveCaption();

} // namespace figures
