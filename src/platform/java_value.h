// What crosses the Java bridge: the bridge's error, argument values and argument lists.
//
// A value is null, a boolean, an int, a string, an int array or a Java object. No other C++
// type converts silently (an enum or a long must be cast to int first), so a call's Java
// signature is always the one the caller meant. Values are immutable and safe to copy
// between threads; the objects they refer to guard their own state.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vindrel {

class JavaInstance;
class JavaObject;

// The bridge's error, shaped like a Java throwable: what() is "<class>: <message>", e.g.
// "java.lang.NoSuchMethodError: no non-static method with name='x' signature='()Z' in class La/B;".
class JavaException : public std::runtime_error {
  public:
    JavaException(std::string throwableClass, std::string message);
    const std::string& ThrowableClass() const { return throwableClass_; }
    const std::string& Message() const { return message_; }

  private:
    std::string throwableClass_;
    std::string message_;
};

// Java types the bridge knows; Object carries a class or interface name where it matters.
enum class JavaKind { Void, Boolean, Int, String, IntArray, Object };

// The JNI type descriptor of a kind ("V", "Z", "I", "Ljava/lang/String;", "[I"; any object is
// "Ljava/lang/Object;").
const char* KindDescriptor(JavaKind kind);

class JavaValue {
  public:
    JavaValue() = default;  // Java null
    JavaValue(std::nullptr_t) {}
    JavaValue(bool value) : value_(value) {}
    JavaValue(int value) : value_(value) {}
    JavaValue(const char* value) : value_(std::string(value)) {}
    JavaValue(std::string value) : value_(std::move(value)) {}
    JavaValue(std::string_view value) : value_(std::string(value)) {}
    JavaValue(std::optional<std::string> value);  // nullopt is null
    JavaValue(std::nullopt_t) {}
    JavaValue(std::vector<int> value) : value_(std::move(value)) {}
    JavaValue(const JavaObject& object);  // an empty handle is null
    template <class T>
    JavaValue(T) = delete;  // no silent conversions (char, long, double, enums, pointers)

    bool IsNull() const { return value_.index() == 0; }
    // Void for null.
    JavaKind Kind() const;
    // The JNI type descriptor of the value: "Z", "I", "Ljava/lang/String;", "[I", "Lcom/a/B;";
    // null gives "Ljava/lang/Object;".
    std::string Descriptor() const;

    // Typed reads; a value of another kind throws java.lang.ClassCastException.
    bool AsBool() const;
    int AsInt() const;
    // Null reads as nullopt.
    std::optional<std::string> AsString() const;
    // Null reads as an empty array.
    std::vector<int> AsIntArray() const;
    // Null reads as an empty handle.
    JavaObject AsObject() const;

  private:
    std::variant<std::monostate, bool, int, std::string, std::vector<int>, std::shared_ptr<JavaInstance>>
        value_;
};

// An argument list. Readers take the position; a wrong kind throws the bridge's error.
class JavaArgs {
  public:
    JavaArgs() = default;
    JavaArgs(std::initializer_list<JavaValue> values) : values_(values) {}
    explicit JavaArgs(std::vector<JavaValue> values) : values_(std::move(values)) {}

    std::size_t Size() const { return values_.size(); }
    const JavaValue& operator[](std::size_t i) const;
    bool Bool(std::size_t i) const { return (*this)[i].AsBool(); }
    int Int(std::size_t i) const { return (*this)[i].AsInt(); }
    // A null string reads as "" here; OptString keeps the difference.
    std::string String(std::size_t i) const { return (*this)[i].AsString().value_or(""); }
    std::optional<std::string> OptString(std::size_t i) const { return (*this)[i].AsString(); }
    std::vector<int> IntArray(std::size_t i) const { return (*this)[i].AsIntArray(); }
    JavaObject Object(std::size_t i) const;
    // The JNI parameter list of the values, e.g. "(Ljava/lang/String;I)".
    std::string Descriptor() const;

  private:
    std::vector<JavaValue> values_;
};

}  // namespace vindrel
