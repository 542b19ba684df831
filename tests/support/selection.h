#pragma once

#include "platform/controls/control.h"
#include "platform/controls/picturebox.h"
#include "sizer/CControlSizer.h"
#include "sizer/handles.h"

#include <QString>
#include <QTest>

// Empty when the sizer's handles are shown around `c` where they belong,
// else what is wrong.
inline QString handlesAround(const CControlSizer *sizer, const platform::Control *c)
{
    if (!sizer->handlesShown() || sizer->AttachedControl() != c)
        return QStringLiteral("not selected");
    const platform::PictureBox *pTL = sizer->handle(handles::pTL);
    // 120-twip handles, 45 twips away from the control.
    if (pTL->Left() != c->Left() - 165 || pTL->Top() != c->Top() - 165)
        return QStringLiteral("pTL at %1,%2").arg(pTL->Left()).arg(pTL->Top());
    return {};
}

// Rows of a drag of each of the nine handles and of one by the body: the
// column "handle" names the handle, handles::Count the body; each ends once
// by its release and once given up by Escape ("givenUp").
inline void addDragOfEveryHandleAndTheBody()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<bool>("givenUp");
    for (int id = 0; id <= handles::Count; ++id) {
        const char *name = id == handles::Count ? "body" : handles::table[size_t(id)].name;
        QTest::addRow("%s", name) << id << false;
        QTest::addRow("%s, Escape", name) << id << true;
    }
}
