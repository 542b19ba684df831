#include "limits.h"
#include "uiform.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opening a file of a stranger's. QFile::open on a FIFO waits for a writer
// that may never come, and QFileInfo's look before the open can be of
// another file than the one opened; so the file is opened without waiting
// (O_NONBLOCK), what was opened is looked at (fstat), and only a regular
// file within the byte limit is read, and no more than the limit of it.
namespace uiform {

namespace {

Error openError(int error)
{
    switch (error) {
    case ENOENT:
        return {QStringLiteral("There is no such file."), 0};
    case EACCES:
    case EPERM:
        return {QStringLiteral("The file may not be read: permission is denied."), 0};
    case ELOOP:
        return {QStringLiteral("The file's path goes round in a loop of symbolic links."), 0};
    case ENOTDIR:
        return {QStringLiteral("A folder of the file's path is no folder."), 0};
    case ENAMETOOLONG:
        return {QStringLiteral("The file's path is too long."), 0};
    default:
        return {QStringLiteral("The file cannot be opened (error %1).").arg(error), 0};
    }
}

} // namespace

std::variant<Form, Error> readFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return openError(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return openError(error);
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(fd);
        return Error{QStringLiteral("This is a folder, not a file."), 0};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return Error{QStringLiteral("This is no regular file (a device, a FIFO or a socket)."), 0};
    }
    const auto tooLarge = Error{QStringLiteral("The file is larger than %1 MB, the most the editor opens.")
                                    .arg(limits::maxBytes / (1024 * 1024)),
                                0};
    if (status.st_size > limits::maxBytes) {
        ::close(fd);
        return tooLarge;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Error{QStringLiteral("The file cannot be opened."), 0};
    }
    // The file may have grown since its size was read.
    const QByteArray bytes = file.read(limits::maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Error{QStringLiteral("The file cannot be read: %1").arg(file.errorString()), 0};
    if (bytes.size() > limits::maxBytes)
        return tooLarge;
    return read(bytes);
}

} // namespace uiform
