/*
 * Holds the values that cross the bridge and the exception that reports failures. A JavaValue is a
 * variant whose active alternative decides its kind, and its empty state is null. Kinds are turned
 * into JNI descriptors, which JavaArgs joins for method lookup and error texts. On the way out the
 * As functions return the stored value or throw ClassCastException; they never convert.
 */
#include "platform/java_value.h"

#include "platform/java_bridge.h"

namespace vindrel {

namespace {
const char* KindName(JavaKind kind) {
    switch (kind) {
        case JavaKind::Void:
            // For a value, the kind Void means null, and this name is used in cast errors.
            return "null";
        case JavaKind::Boolean:
            return "boolean";
        case JavaKind::Int:
            return "int";
        case JavaKind::String:
            return "java.lang.String";
        case JavaKind::IntArray:
            return "int[]";
        case JavaKind::Object:
            return "java.lang.Object";
    }
    return "?";
}

// Being noreturn, it lets the As functions below end with this call and no return statement.
[[noreturn]] void ThrowCast(JavaKind have, JavaKind want) {
    throw JavaException("java.lang.ClassCastException",
                        std::string(KindName(have)) + " cannot be cast to " + KindName(want));
}

std::string Slashed(std::string name) {
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}
}  // namespace

JavaException::JavaException(std::string throwableClass, std::string message)
    : std::runtime_error(throwableClass + ": " + message),
      throwableClass_(std::move(throwableClass)),
      message_(std::move(message)) {}

JavaValue::JavaValue(std::optional<std::string> value) {
    // nullopt leaves the value null; an empty string is stored and is not null.
    if (value) value_ = std::move(*value);
}

JavaValue::JavaValue(const JavaObject& object) {
    // A null handle leaves the value null instead of storing an empty pointer, which Descriptor
    // would dereference.
    if (object) value_ = object.Instance();
}

JavaKind JavaValue::Kind() const {
    // The numbers follow the order of the variant's alternatives. A change in that order must be
    // carried over here and to std::get<5> in Descriptor.
    switch (value_.index()) {
        case 1:
            return JavaKind::Boolean;
        case 2:
            return JavaKind::Int;
        case 3:
            return JavaKind::String;
        case 4:
            return JavaKind::IntArray;
        case 5:
            return JavaKind::Object;
        default:
            return JavaKind::Void;
    }
}

const char* KindDescriptor(JavaKind kind) {
    switch (kind) {
        case JavaKind::Void:
            return "V";
        case JavaKind::Boolean:
            return "Z";
        case JavaKind::Int:
            return "I";
        case JavaKind::String:
            return "Ljava/lang/String;";
        case JavaKind::IntArray:
            return "[I";
        case JavaKind::Object:
            // A kind carries no class, so any object is described as java.lang.Object.
            // JavaValue::Descriptor gives the actual class instead.
            return "Ljava/lang/Object;";
    }
    return "V";
}

std::string JavaValue::Descriptor() const {
    switch (Kind()) {
        case JavaKind::Object:
            // Names the object's own class, so a HashMap gives "Ljava/util/HashMap;". It fits a
            // java.util.Map parameter, but does not count as an exact match in overload choice.
            return "L" + Slashed(std::get<5>(value_)->Type().name) + ";";
        case JavaKind::Void:
            return KindDescriptor(JavaKind::Object);  // null passes as an object
        default:
            return KindDescriptor(Kind());
    }
}

bool JavaValue::AsBool() const {
    if (const bool* v = std::get_if<bool>(&value_)) return *v;
    ThrowCast(Kind(), JavaKind::Boolean);
}

int JavaValue::AsInt() const {
    if (const int* v = std::get_if<int>(&value_)) return *v;
    ThrowCast(Kind(), JavaKind::Int);
}

std::optional<std::string> JavaValue::AsString() const {
    if (IsNull()) return std::nullopt;
    if (const std::string* v = std::get_if<std::string>(&value_)) return *v;
    ThrowCast(Kind(), JavaKind::String);
}

std::vector<int> JavaValue::AsIntArray() const {
    // Null and an empty array look the same to the caller.
    if (IsNull()) return {};
    if (const auto* v = std::get_if<std::vector<int>>(&value_)) return *v;
    ThrowCast(Kind(), JavaKind::IntArray);
}

JavaObject JavaValue::AsObject() const {
    if (IsNull()) return JavaObject();
    // The returned handle shares ownership with the value, so the object outlives the value it
    // came from.
    if (const auto* v = std::get_if<std::shared_ptr<JavaInstance>>(&value_)) return JavaObject(*v);
    ThrowCast(Kind(), JavaKind::Object);
}

const JavaValue& JavaArgs::operator[](std::size_t i) const {
    if (i >= values_.size()) {
        throw JavaException("java.lang.ArrayIndexOutOfBoundsException",
                            "argument " + std::to_string(i) + " of " + std::to_string(values_.size()));
    }
    return values_[i];
}

JavaObject JavaArgs::Object(std::size_t i) const {
    // An index out of range and a wrong kind raise different throwables; a null argument gives an
    // empty handle.
    return (*this)[i].AsObject();
}

// The arguments "x" and 3 give "(Ljava/lang/String;I)", and no arguments give "()". The closing
// bracket matters: Resolve relies on it to match whole parameter lists.
std::string JavaArgs::Descriptor() const {
    std::string text = "(";
    for (const JavaValue& v : values_) text += v.Descriptor();
    return text + ")";
}

}  // namespace vindrel
