#pragma once

#include "platform/controls/control.h"
#include "platform/controls/picturebox.h"
#include "sizer/CControlSizer.h"
#include "sizer/handles.h"

#include <QString>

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
