/*
 * Reads, writes and calls members of a QObject by name at run time, through Qt's meta-object data.
 * Properties are looked up by one shared helper, while a call searches the methods itself. Values
 * going in are first converted to the type that the property or parameter declares. A null object,
 * an unknown name or an unsuitable value ends in fail, and the code after such a call relies on it
 * not returning.
 */
#include "members.h"

#include "errors.h"
#include "numbers.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <array>

namespace platform {

namespace {

QMetaProperty propertyOf(const QObject *object, const char *name)
{
    if (!object)
        fail(QStringLiteral("Object variable not set (reading '%1')").arg(QLatin1String(name)));
    // Inherited properties are found too, but a dynamic property set only on the instance has no
    // entry in the meta-object and counts as unknown.
    const int index = object->metaObject()->indexOfProperty(name);
    if (index < 0)
        fail(QStringLiteral("Object doesn't support this property or method: %1").arg(QLatin1String(name)));
    return object->metaObject()->property(index);
}

bool isNumeric(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A value converted to the type a property or parameter takes.
QVariant converted(const QVariant &value, QMetaType type, const char *name)
{
    QVariant v = value;
    // Text must go straight to a single here: the numeric branch below would take it through a
    // double and round it twice.
    if (type.id() == QMetaType::Float && v.typeId() == QMetaType::QString)
        return QVariant::fromValue(textToSingle(v.toString()));
    if (isNumeric(type)) {
        double number;
        if (v.typeId() == QMetaType::QString)
            number = textToNumber(v.toString());
        else if (v.canConvert<double>())
            number = v.toDouble();
        else
            fail(QStringLiteral("Type mismatch: '%1' takes a number").arg(QLatin1String(name)));
        if (type.id() == QMetaType::Float)
            return QVariant::fromValue(toSingle(number));
        if (type.id() == QMetaType::Double)
            return QVariant::fromValue(number);
        // Integer targets are rounded and held to 32 bits: text "2.5" for an Int property becomes
        // 2, and 3000000000 overflows even for LongLong. The convert step below then gives the
        // exact type.
        v = QVariant::fromValue(toInt32(number));
    }
    if (type.id() == QMetaType::Bool && v.typeId() == QMetaType::QString) {
        // True or False, or a number where anything but 0 is true.
        const QString text = v.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        return QVariant(textToNumber(text) != 0);
    }
    if (v.metaType() != type && !v.convert(type))
        fail(QStringLiteral("Type mismatch: '%1'").arg(QLatin1String(name)));
    return v;
}

} // namespace

QVariant getMember(const QObject *object, const char *name)
{
    return propertyOf(object, name).read(object);
}

// A value with no float form reads as 0 here, not as an error.
float getSingle(const QObject *object, const char *name)
{
    return getMember(object, name).toFloat();
}

void setMember(QObject *object, const char *name, const QVariant &value)
{
    const QMetaProperty property = propertyOf(object, name);
    if (!property.isWritable())
        fail(QStringLiteral("Can't assign to read-only property: %1").arg(QLatin1String(name)));
    if (!property.write(object, converted(value, property.metaType(), name)))
        fail(QStringLiteral("Invalid property value for %1").arg(QLatin1String(name)));
}

// The first public method with this name and parameter count is taken. Overloads that differ only
// in parameter types are not told apart: if an argument does not convert, the call fails and no
// later method is tried.
QVariant callMember(QObject *object, const char *name, const QVariantList &arguments)
{
    if (!object)
        fail(QStringLiteral("Object variable not set (calling '%1')").arg(QLatin1String(name)));
    // Matches generic[0] to generic[3] in the invoke call below; a higher limit needs more
    // arguments there.
    constexpr int maxArguments = 4;
    if (arguments.size() > maxArguments)
        fail(QStringLiteral("Too many arguments for %1").arg(QLatin1String(name)));
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != name || method.parameterCount() != arguments.size()
            || method.access() != QMetaMethod::Public)
            continue;
        // The generic arguments only point into these values, so they have to live until invoke
        // returns.
        std::array<QVariant, maxArguments> values;
        std::array<QGenericArgument, maxArguments> generic;
        for (int a = 0; a < arguments.size(); ++a) {
            values[size_t(a)] = converted(arguments[a], method.parameterMetaType(a), name);
            generic[size_t(a)] = QGenericArgument(method.parameterMetaType(a).name(), values[size_t(a)].constData());
        }
        QVariant result;
        QGenericReturnArgument returned;
        if (method.returnMetaType().isValid() && method.returnMetaType().id() != QMetaType::Void) {
            // A default-constructed value gives invoke the storage to write its result into; for a
            // void method the result stays an invalid QVariant.
            result = QVariant(method.returnMetaType());
            returned = QGenericReturnArgument(method.returnMetaType().name(), result.data());
        }
        if (!method.invoke(object, Qt::DirectConnection, returned, generic[0], generic[1], generic[2], generic[3]))
            fail(QStringLiteral("Call of %1 failed").arg(QLatin1String(name)));
        return result;
    }
    fail(QStringLiteral("Object doesn't support this property or method: %1").arg(QLatin1String(name)));
}

} // namespace platform
