#pragma once

#include "platform/windows/toolbox.h"
#include "shell/mfrmMain.h"

#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <array>

// The kinds of control that the toolbox places, as the tests name them:
// the toolbox item's caption, the pool of the document that holds them, and
// a name for a table's row.
namespace kinds {

struct Kind {
    const char *caption;
    const char *pool;
    const char *row;
};

inline constexpr std::array<Kind, 4> placed = {{
    {"TextBox", "TextBox", "text box"},
    {"Button", "Button", "button"},
    {"Label", "Text", "label"},
    {"Picture", "Pict", "picture box"},
}};

// The toolbox's items in its own order: the kinds it places and one it
// knows no control for, whose click places nothing.
inline constexpr const char *unplaceable = "WebBrowser";
inline QStringList toolboxCaptions()
{
    return {QStringLiteral("TextBox"), QLatin1String(unplaceable), QStringLiteral("Label"), QStringLiteral("Button"),
            QStringLiteral("Picture")};
}

// One row of a test table per kind placed, with the columns "caption" and
// "pool".
inline void addRows()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("pool");
    for (const Kind &kind : placed)
        QTest::newRow(kind.row) << QString::fromLatin1(kind.caption) << QString::fromLatin1(kind.pool);
}

} // namespace kinds

// The button of the toolbox item of `main` with this caption, or none.
inline QToolButton *toolboxItem(const mfrmMain *main, const QString &caption)
{
    for (const platform::Toolbox::Item *item : main->lstToolbox()->allItems()) {
        if (item->Caption() == caption)
            return item->button();
    }
    return nullptr;
}
