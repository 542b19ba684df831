#pragma once

#include "uiform.h"

#include <optional>

namespace uiform {

// What is wrong with a file's bytes before any XML is read: a NUL byte,
// bytes that are no UTF-8, a declaration (<!DOCTYPE, <!ENTITY, ...), or a
// name beyond the limit; nothing when none of these.
std::optional<Error> screen(const QByteArray &bytes);

} // namespace uiform
