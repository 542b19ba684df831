// Writes the form of every kind to the file named on the command line, as
// the editor writes it, for uic to compile at build time.
#include "forms.h"

#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.ui\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = uiform::write(forms::everyKind());
    return file.write(bytes) == bytes.size() ? 0 : 1;
}
