#pragma once

#include <QCoreApplication>
#include <QObject>

namespace platform {

// The one object of kind `Kind` for the whole program: state that every
// document shares belongs to it, and it belongs to the application object,
// made as the application's child at its first use and gone with it. A test
// drops it by deleting it, and the next use makes a fresh one.
template <typename Kind>
class AppOwned : public QObject {
public:
    static Kind &instance()
    {
        if (!s_instance) {
            s_instance = new Kind;
            s_instance->setParent(QCoreApplication::instance());
        }
        return *s_instance;
    }
    // The object if it is there, for what must not make it (a destructor
    // that runs after the application's).
    static Kind *existing() { return s_instance; }

protected:
    AppOwned() = default;
    ~AppOwned() override { s_instance = nullptr; }

private:
    static inline Kind *s_instance = nullptr;
};

} // namespace platform
