/*
 * Reads, writes and calls members of an object by name through Qt's meta-object system. Reads and
 * writes first look up the property, while a call searches the methods for a public one with the
 * right name and argument count. Values going in pass through one conversion to the declared type,
 * so text can be given where a number or a truth value is expected. A missing object or member and
 * an unsuitable value all end in a thrown PlatformError.
 */
#include "platform/core/members.h"

#include "platform/core/errors.h"
#include "platform/core/numbers.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <array>

namespace platform {

namespace {

// How an error names the object: by its Name where it has one, else by its kind.
QString described(const QObject *object)
{
    // An object without this property yields an invalid variant, which fails the type test and
    // falls through to the class name.
    const QVariant name = object->property("Name");
    if (name.typeId() == QMetaType::QString && !name.toString().isEmpty())
        return name.toString();
    return bareClassName(object->metaObject());
}

QMetaProperty propertyOf(const QObject *object, const char *name)
{
    if (!object)
        fail(QStringLiteral("there is no object to use \"%1\" of").arg(QLatin1String(name)));
    const int index = object->metaObject()->indexOfProperty(name);
    if (index < 0)
        fail(QStringLiteral("%1 has no member \"%2\"").arg(described(object), QLatin1String(name)));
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
    // Text for a float property is parsed straight to single precision, without the detour through
    // a double below.
    if (type.id() == QMetaType::Float && v.typeId() == QMetaType::QString)
        return QVariant::fromValue(textToSingle(v.toString()));
    if (isNumeric(type)) {
        double number;
        if (v.typeId() == QMetaType::QString)
            number = textToNumber(v.toString());
        else if (v.canConvert<double>())
            number = v.toDouble();
        else
            fail(QStringLiteral("\"%1\" takes a number").arg(QLatin1String(name)));
        if (type.id() == QMetaType::Float)
            return QVariant::fromValue(toSingle(number));
        if (type.id() == QMetaType::Double)
            return QVariant::fromValue(number);
        // The remaining numeric types go through a 32-bit integer first. For a Short property, 7
        // becomes an int here and a short in the conversion at the end.
        v = QVariant::fromValue(toInt32(number));
    }
    if (type.id() == QMetaType::Bool && v.typeId() == QMetaType::QString) {
        // True or False, or a number where anything but 0 is true.
        const QString text = v.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        // "0" gives false and "2" gives true; text that is neither word is left to the number
        // parser.
        return QVariant(textToNumber(text) != 0);
    }
    // A failed convert clears the variant and changes its type, so the message takes the type name
    // from the untouched original.
    if (v.metaType() != type && !v.convert(type))
        fail(QStringLiteral("\"%1\" takes a %2, not a %3")
                 .arg(QLatin1String(name), QLatin1String(type.name()), QLatin1String(value.typeName())));
    return v;
}

} // namespace

QString bareClassName(const QMetaObject *meta)
{
    const QString name = QString::fromLatin1(meta->className());
    // For "platform::PictureBox" the last colon is at index 9, so the name starts at 10. Without a
    // colon the search gives -1 and the whole name is kept.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

QVariant getMember(const QObject *object, const char *name)
{
    return propertyOf(object, name).read(object);
}

float getSingle(const QObject *object, const char *name)
{
    // A value that cannot be turned into a float reads as 0 rather than raising an error.
    return getMember(object, name).toFloat();
}

void setMember(QObject *object, const char *name, const QVariant &value)
{
    const QMetaProperty property = propertyOf(object, name);
    // Checked before the value is converted, so a read-only property is named as the cause even
    // when the value is unsuitable too.
    if (!property.isWritable())
        fail(QStringLiteral("\"%1\" of %2 can be read but not set").arg(QLatin1String(name), described(object)));
    if (!property.write(object, converted(value, property.metaType(), name)))
        fail(QStringLiteral("\"%1\" of %2 refused the value").arg(QLatin1String(name), described(object)));
}

QVariant callMember(QObject *object, const char *name, const QVariantList &arguments)
{
    if (!object)
        fail(QStringLiteral("there is no object to call \"%1\" on").arg(QLatin1String(name)));
    // The most that a member called by name takes: ScaleX and ScaleY (value,
    // from, to).
    constexpr int maxArguments = 3;
    if (arguments.size() > maxArguments)
        fail(QStringLiteral("\"%1\" is called with %2 arguments; a call by name passes at most %3")
                 .arg(QLatin1String(name))
                 .arg(arguments.size())
                 .arg(maxArguments));
    const QMetaObject *meta = object->metaObject();
    // The count includes inherited methods, which come first. The first match on name and argument
    // count is taken without comparing parameter types, so overloads with equal counts are not
    // told apart.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != name || method.parameterCount() != arguments.size()
            || method.access() != QMetaMethod::Public)
            continue;
        // The generic arguments hold bare pointers into these variants, so the variants must stay
        // alive and unchanged until the invocation is over. Slots beyond the given arguments stay
        // empty, which marks the end of the list.
        std::array<QVariant, maxArguments> values;
        std::array<QGenericArgument, maxArguments> generic;
        for (int a = 0; a < arguments.size(); ++a) {
            values[size_t(a)] = converted(arguments[a], method.parameterMetaType(a), name);
            generic[size_t(a)] = QGenericArgument(method.parameterMetaType(a).name(), values[size_t(a)].constData());
        }
        QVariant result;
        QGenericReturnArgument returned;
        if (method.returnMetaType().isValid() && method.returnMetaType().id() != QMetaType::Void) {
            // Creates a value of the return type for the method to write its result into. A void
            // method leaves the result an invalid variant.
            result = QVariant(method.returnMetaType());
            returned = QGenericReturnArgument(method.returnMetaType().name(), result.data());
        }
        // A direct connection runs the method in this thread before invoke returns, while the
        // pointers to the local arguments and result are still valid.
        if (!method.invoke(object, Qt::DirectConnection, returned, generic[0], generic[1], generic[2]))
            fail(QStringLiteral("the call of \"%1\" on %2 failed").arg(QLatin1String(name), described(object)));
        return result;
    }
    fail(QStringLiteral("%1 has no member \"%2\" taking %3 arguments")
             .arg(described(object), QLatin1String(name))
             .arg(arguments.size()));
}

} // namespace platform
