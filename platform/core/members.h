#pragma once

#include <QVariant>
#include <QVariantList>

class QObject;
struct QMetaObject;

// Members of a form or control by their name at the moment of the use, for
// code that does not know the kind of the object it works on.
namespace platform {

// The name of a class as forms and errors give it: without its namespace.
QString bareClassName(const QMetaObject *meta);

// Reads a property; an error when the object is none or has no such member.
QVariant getMember(const QObject *object, const char *name);

// Reads a property as a single-precision number.
float getSingle(const QObject *object, const char *name);

// Sets a property. Text set on a numeric property becomes a number; text
// that is no number, or a value the property refuses, is an error.
void setMember(QObject *object, const char *name, const QVariant &value);

// Calls a public method with up to three arguments, converted to its
// parameters; an error when the object has no method of that name taking
// them.
QVariant callMember(QObject *object, const char *name, const QVariantList &arguments = {});

} // namespace platform
