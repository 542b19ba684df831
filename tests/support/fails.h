#pragma once

#include "platform/errors.h"

// Whether `statement` raised the platform's error.
template <typename Statement>
bool fails(Statement &&statement)
{
    try {
        statement();
    } catch (const platform::PlatformError &) {
        return true;
    }
    return false;
}
