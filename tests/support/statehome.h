#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

// While it lives, $XDG_STATE_HOME is a temporary folder of its own, so that
// no test writes into the real user's state folder; then it is what it was.
// The editor fixture makes one unless a test holds one already, which then
// holds for every editor the test starts.
class StateHome {
public:
    StateHome() : m_previous(qgetenv("XDG_STATE_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", m_dir.path().toLocal8Bit());
        m_outer = s_current;
        s_current = this;
    }
    ~StateHome()
    {
        s_current = m_outer;
        if (m_hadPrevious)
            qputenv("XDG_STATE_HOME", m_previous);
        else
            qunsetenv("XDG_STATE_HOME");
    }
    StateHome(const StateHome &) = delete;
    StateHome &operator=(const StateHome &) = delete;

    QString path() const { return m_dir.path(); }
    // The recovery folder under it, as the editor names it.
    QString recoveryFolder() const { return path() + QStringLiteral("/oxbeam/recovery"); }
    static StateHome *current() { return s_current; }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
    StateHome *m_outer = nullptr;
    static inline StateHome *s_current = nullptr;
};
