/*
 * Turns a call by method name into the run of a stored C++ handler. Invoke and InvokeStatic check
 * the handle, let Resolve pick one entry of the method table, and run it through Guarded, which
 * checks the result and gives every failure a Java throwable class; the typed Call functions then
 * unwrap the value. NewObject selects and runs constructors by stricter rules of its own. The
 * tables are filled from descriptors parsed here and are read without a lock, so they must be
 * complete before the first call.
 */
#include "platform/java_bridge.h"

#include <algorithm>

namespace vindrel {

namespace {

std::string Slashed(std::string_view name) {
    std::string text(name);
    std::replace(text.begin(), text.end(), '.', '/');
    return text;
}

// The form used in error texts: "java.util.Map" becomes "Ljava/util/Map;".
std::string ClassDescriptor(std::string_view name) {
    return "L" + Slashed(name) + ";";
}

// Reads one type at `pos`; returns false on anything unsupported.
bool ParseType(std::string_view text, std::size_t& pos, JavaTypeRef& out, bool allowVoid) {
    // `pos` moves only on success, so after a true result it stands just past the type that was
    // read.
    if (pos >= text.size()) return false;
    switch (text[pos]) {
        case 'V':
            if (!allowVoid) return false;
            out = {JavaKind::Void, {}};
            ++pos;
            return true;
        case 'Z':
            out = {JavaKind::Boolean, {}};
            ++pos;
            return true;
        case 'I':
            out = {JavaKind::Int, {}};
            ++pos;
            return true;
        case '[':
            // Only int arrays pass. The bound check comes first, so a text ending in "[" is
            // refused without reading beyond it.
            if (pos + 1 >= text.size() || text[pos + 1] != 'I') return false;
            out = {JavaKind::IntArray, {}};
            pos += 2;
            return true;
        case 'L': {
            std::size_t end = text.find(';', pos);
            // In "(Ljava/lang/String;I)V" the name starts after `pos` 1 and `end` is 18, so 16
            // characters are taken and `pos` becomes 19, the "I". An empty name, "L;", is refused.
            if (end == std::string_view::npos || end == pos + 1) return false;
            std::string name(text.substr(pos + 1, end - pos - 1));
            // A bracket in the name means the ";" found belongs to a later type: "(Lfoo)Lbar;"
            // would otherwise yield the name "foo)Lbar". Dots are refused because descriptors
            // separate packages with slashes.
            if (name.find_first_of(".()[") != std::string::npos) return false;
            std::replace(name.begin(), name.end(), '/', '.');
            // String gets a kind of its own and no class name, so it is matched by kind alone; any
            // other class keeps its dotted name for IsInstanceOf.
            out = name == "java.lang.String" ? JavaTypeRef{JavaKind::String, {}}
                                             : JavaTypeRef{JavaKind::Object, std::move(name)};
            pos = end + 1;
            return true;
        }
        default:
            return false;
    }
}

// Decides whether an argument may be passed for a declared parameter. Nothing is converted: a
// boolean never passes as an int, and null fits reference types only.
bool Accepts(const JavaTypeRef& param, const JavaValue& arg) {
    switch (param.kind) {
        case JavaKind::Boolean:
            return arg.Kind() == JavaKind::Boolean;
        case JavaKind::Int:
            return arg.Kind() == JavaKind::Int;
        case JavaKind::String:
            return arg.IsNull() || arg.Kind() == JavaKind::String;
        case JavaKind::IntArray:
            return arg.IsNull() || arg.Kind() == JavaKind::IntArray;
        case JavaKind::Object:
            if (arg.IsNull()) return true;
            // java.lang.Object also takes strings and int arrays, which are not of kind Object
            // here. Primitives stay out, as there is no boxing.
            if (param.className == "java.lang.Object")
                return arg.Kind() != JavaKind::Boolean && arg.Kind() != JavaKind::Int;
            return arg.Kind() == JavaKind::Object && arg.AsObject().IsInstanceOf(param.className);
        case JavaKind::Void:
            return false;
    }
    return false;
}

// Checks what a handler gave back against its declared result. Primitives must match exactly, so
// null fails for them; references may be null. For Object only the kind is compared, not the class
// name.
bool ReturnFits(const JavaTypeRef& declared, const JavaValue& value) {
    switch (declared.kind) {
        case JavaKind::Void:
            // Any value is accepted here because Guarded drops it for a V method.
            return true;
        case JavaKind::Boolean:
        case JavaKind::Int:
            return value.Kind() == declared.kind;
        default:
            return value.IsNull() || value.Kind() == declared.kind;
    }
}

template <class M>
bool Fits(const M& m, std::string_view name, const JavaArgs& args, JavaKind result) {
    // Equal counts are required before the loop below, which indexes the parameters by argument
    // position.
    if (m.name != name || m.signature.params.size() != args.Size()) return false;
    // Void as the expected result means the caller takes no result, so the declared type is not
    // looked at. Any other kind must be equal: CallString does not find a method declared to
    // return java.lang.Object.
    if (result != JavaKind::Void && m.signature.result.kind != result) return false;
    for (std::size_t i = 0; i < args.Size(); ++i)
        if (!Accepts(m.signature.params[i], args[i])) return false;
    return true;
}

// Picks the one method that fits; among several, the one whose parameters are exactly the
// arguments' types (several fit only when a null or a supertype widens the choice).
template <class M>
const M& Resolve(const std::vector<M>& methods, std::string_view name, const JavaArgs& args, JavaKind result,
                 const std::string& what, std::string_view className) {
    // Points into the caller's table, as does the returned reference; the table must not grow
    // while either is in use.
    std::vector<const M*> fits;
    for (const M& m : methods)
        if (Fits(m, name, args, result)) fits.push_back(&m);
    const std::string call = args.Descriptor() + KindDescriptor(result);
    if (fits.size() > 1) {
        const std::string params = args.Descriptor();
        std::vector<const M*> exact;
        for (const M* m : fits)
            if (m->signature.descriptor.compare(0, params.size(), params) == 0) exact.push_back(m);
        // Two overloads differing only in return type are both exact for a call without a result,
        // so that call fails as ambiguous.
        if (exact.size() == 1) return *exact.front();
        throw JavaException("java.lang.NoSuchMethodError", "ambiguous call of " + what + " with name='" +
                                                               std::string(name) + "' signature='" + call +
                                                               "' in class " + ClassDescriptor(className));
    }
    if (fits.empty()) {
        throw JavaException("java.lang.NoSuchMethodError", "no " + what + " with name='" + std::string(name) +
                                                               "' signature='" + call + "' in class " +
                                                               ClassDescriptor(className));
    }
    return *fits.front();
}

// Runs a handler; whatever it throws leaves as a Java throwable.
template <class F>
JavaValue Guarded(const JavaSignature& signature, std::string_view name, F run) {
    JavaValue value;
    try {
        value = run();
    } catch (const JavaException&) {
        // Rethrown unchanged to keep its own throwable class. This catch must come before the
        // std::exception one, which would also match, since JavaException derives from
        // std::runtime_error.
        throw;
    } catch (const std::exception& e) {
        throw JavaException("java.lang.RuntimeException", e.what());
    } catch (...) {
        throw JavaException("java.lang.RuntimeException", "unknown error in '" + std::string(name) + "'");
    }
    // Checked after the handler has run, so its side effects remain even when the call ends in
    // ClassCastException.
    if (!ReturnFits(signature.result, value)) {
        throw JavaException("java.lang.ClassCastException", "'" + std::string(name) + signature.descriptor +
                                                                "' returned " + value.Descriptor());
    }
    return signature.result.kind == JavaKind::Void ? JavaValue() : value;
}

}  // namespace

std::optional<JavaSignature> ParseJavaSignature(std::string_view descriptor) {
    JavaSignature signature;
    // Kept exactly as written: Resolve compares its start with the argument descriptor to break
    // ties.
    signature.descriptor = std::string(descriptor);
    if (descriptor.empty() || descriptor[0] != '(') return std::nullopt;
    std::size_t pos = 1;
    while (pos < descriptor.size() && descriptor[pos] != ')') {
        JavaTypeRef param;
        if (!ParseType(descriptor, pos, param, false)) return std::nullopt;
        signature.params.push_back(std::move(param));
    }
    // The text ended before a closing ")".
    if (pos >= descriptor.size()) return std::nullopt;
    ++pos;
    // V is allowed only here, as the result. The result must also use up the text, so "()VI" is
    // refused.
    if (!ParseType(descriptor, pos, signature.result, true) || pos != descriptor.size()) return std::nullopt;
    return signature;
}

// The supertype list is flat: names are compared one by one and nothing is looked up further, so a
// type must list indirect supertypes too.
bool JavaType::IsA(std::string_view typeName) const {
    return typeName == name || typeName == "java.lang.Object" ||
           std::find(supertypes.begin(), supertypes.end(), typeName) != supertypes.end();
}

JavaInstance::JavaInstance(std::shared_ptr<const JavaType> type) : type_(std::move(type)) {
    // Type() dereferences the pointer unchecked, so a null type is stopped here.
    if (!type_) throw std::invalid_argument("JavaInstance needs a type");
}

std::string JavaObject::ClassName() const {
    return instance_ ? instance_->Type().name : std::string();
}

// Null is an instance of nothing, as with Java's instanceof. Accepts lets null arguments through
// before it asks.
bool JavaObject::IsInstanceOf(std::string_view typeName) const {
    return instance_ && instance_->Type().IsA(typeName);
}

JavaValue JavaObject::Invoke(std::string_view method, const JavaArgs& args, JavaKind result) const {
    if (!instance_) {
        throw JavaException(
            "java.lang.NullPointerException",
            "Attempt to invoke method '" + std::string(method) + "' on a null object reference");
    }
    const JavaType& type = instance_->Type();
    const JavaMethod& m = Resolve(type.methods, method, args, result, "non-static method", type.name);
    // The handle is const but the object is not: handlers get a mutable reference and may change
    // its state.
    JavaInstance& self = *instance_;
    return Guarded(m.signature, method, [&] { return m.handler(self, args); });
}

void JavaObject::Call(std::string_view method, const JavaArgs& args) const {
    // Void lets Resolve take a method of any return type; the value it returns is ignored.
    Invoke(method, args, JavaKind::Void);
}
bool JavaObject::CallBool(std::string_view method, const JavaArgs& args) const {
    // Resolve only finds methods declared with this kind and Guarded checks the value, so the
    // unwrapping here and in the functions below does not fail on a mismatch.
    return Invoke(method, args, JavaKind::Boolean).AsBool();
}
int JavaObject::CallInt(std::string_view method, const JavaArgs& args) const {
    return Invoke(method, args, JavaKind::Int).AsInt();
}
std::optional<std::string> JavaObject::CallString(std::string_view method, const JavaArgs& args) const {
    return Invoke(method, args, JavaKind::String).AsString();
}
JavaObject JavaObject::CallObject(std::string_view method, const JavaArgs& args) const {
    return Invoke(method, args, JavaKind::Object).AsObject();
}

std::string JavaClass::Name() const {
    return def_ ? def_->name : std::string();
}

// Follows the same resolving and guarding as Invoke, over the class's static table and without an
// object.
JavaValue JavaClass::InvokeStatic(std::string_view method, const JavaArgs& args, JavaKind result) const {
    if (!def_) {
        throw JavaException("java.lang.NullPointerException",
                            "Attempt to invoke static method '" + std::string(method) + "' on a null class");
    }
    const JavaStaticMethod& m = Resolve(def_->statics, method, args, result, "static method", def_->name);
    return Guarded(m.signature, method, [&] { return m.handler(args); });
}

void JavaClass::CallStatic(std::string_view method, const JavaArgs& args) const {
    InvokeStatic(method, args, JavaKind::Void);
}
bool JavaClass::CallStaticBool(std::string_view method, const JavaArgs& args) const {
    return InvokeStatic(method, args, JavaKind::Boolean).AsBool();
}
int JavaClass::CallStaticInt(std::string_view method, const JavaArgs& args) const {
    return InvokeStatic(method, args, JavaKind::Int).AsInt();
}
std::optional<std::string> JavaClass::CallStaticString(std::string_view method, const JavaArgs& args) const {
    return InvokeStatic(method, args, JavaKind::String).AsString();
}
JavaObject JavaClass::CallStaticObject(std::string_view method, const JavaArgs& args) const {
    return InvokeStatic(method, args, JavaKind::Object).AsObject();
}

JavaObject JavaClass::NewObject(const JavaArgs& args) const {
    if (!def_) throw JavaException("java.lang.NullPointerException", "Attempt to construct a null class");
    std::vector<const JavaStaticMethod*> fits;
    // Constructors are declared with V, and passing Void skips the result check.
    for (const JavaStaticMethod& c : def_->constructors)
        if (Fits(c, "<init>", args, JavaKind::Void)) fits.push_back(&c);
    // Unlike Resolve, no exact match breaks a tie: a null that fits both a String and an Object
    // constructor is an error.
    if (fits.size() != 1) {
        throw JavaException("java.lang.NoSuchMethodError",
                            std::string(fits.empty() ? "no" : "ambiguous") + " constructor with signature='" +
                                args.Descriptor() + "V' in class " + ClassDescriptor(def_->name));
    }
    JavaValue made;
    try {
        // Not run through Guarded, which would drop the new object because the descriptor says V.
        made = fits.front()->handler(args);
    } catch (const JavaException&) {
        throw;
    } catch (const std::exception& e) {
        throw JavaException("java.lang.RuntimeException", e.what());
    }
    // The kind is tested first, so a constructor returning null or a string ends in
    // InstantiationException below rather than a failed cast.
    JavaObject object = made.Kind() == JavaKind::Object ? made.AsObject() : JavaObject();
    if (!object) {
        throw JavaException("java.lang.InstantiationException",
                            "constructor of " + def_->name + " made no object");
    }
    return object;
}

// Left mutable so that AddMethod can fill it. The proxy keeps this pointer in `table_`, while
// JavaInstance holds the same type as const.
std::shared_ptr<JavaType> JavaProxy::MakeType(std::string interfaceName) {
    auto type = std::make_shared<JavaType>();
    type->name = std::move(interfaceName);
    return type;
}

void JavaProxy::AddMethod(std::string name, std::string_view descriptor, JavaMethodHandler handler) {
    std::optional<JavaSignature> signature = ParseJavaSignature(descriptor);
    if (!signature) throw std::invalid_argument("bad Java method descriptor: " + std::string(descriptor));
    // Appends to the very table that Type() exposes. Growth may move the entries, so it must not
    // happen while a call is being resolved or run.
    table_->methods.push_back({std::move(name), std::move(*signature), std::move(handler)});
}

}  // namespace vindrel
