/*
 * Drives a Java-style object bridge from C++ and compares results, or the text of the raised
 * JavaException, with what a JNI caller would see. Methods are found by name plus a descriptor
 * formed from the C++ arguments and the result kind the call asks for, so a wrong type fails at
 * lookup. Calls also run the other way: a registered class holds a proxy and calls back into its
 * C++ handlers, at one point from several threads at once. The last tests check registration and
 * descriptor parsing without the shared fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/java_runtime.h"

namespace vindrel {
namespace {

// A small "Java class" exercising every argument and result kind.
class Calc final : public JavaInstance {
  public:
    using JavaInstance::JavaInstance;
    // Set by "listen" and read by every "fire", so "listen" has to come first; the threaded test
    // sets it before its threads start.
    JavaObject listener;
};

// The handlers capture this, so they are valid only as long as the object itself. They may run on
// several threads at once, hence the atomic sum and the mutex around texts.
class Listener final : public JavaProxy {
  public:
    Listener() : JavaProxy("com.example.IListener") {
        Define("onValue", "(I)V", [this](const JavaArgs& a) { sum += a.Int(0); });
        Define("onText", "(Ljava/lang/String;)V", [this](const JavaArgs& a) {
            std::lock_guard lock(mutex);
            // A null string arrives as an empty optional; the marker keeps it distinct from an
            // empty text.
            texts.push_back(a.OptString(0).value_or("<null>"));
        });
        Define("answer", "()I", [](const JavaArgs&) { return 42; });
    }
    std::atomic<int> sum{0};
    std::mutex mutex;
    std::vector<std::string> texts;
};

// Implements an interface "listen" does not accept, so passing it must raise an error.
class OtherProxy final : public JavaProxy {
  public:
    OtherProxy() : JavaProxy("com.example.IOther") {}
};

class JavaBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        JavaClassBuilder b("com.example.Calc");
        using A = const JavaArgs&;
        b.Method<Calc>("add", "(II)I", [](Calc&, A a) { return a.Int(0) + a.Int(1); });
        b.Method<Calc>("concat", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                       [](Calc&, A a) { return a.String(0) + a.String(1); });
        // OptString keeps null apart from "", and the optional goes back as it came, so null
        // survives the round trip.
        b.Method<Calc>("echo", "(Ljava/lang/String;)Ljava/lang/String;",
                       [](Calc&, A a) { return JavaValue(a.OptString(0)); });
        b.Method<Calc>("not", "(Z)Z", [](Calc&, A a) { return !a.Bool(0); });
        b.Method<Calc>("sum", "([I)I", [](Calc&, A a) {
            int s = 0;
            for (int v : a.IntArray(0)) s += v;
            return s;
        });
        b.Method<Calc>("describe", "(Ljava/util/HashMap;)Ljava/lang/String;", [](Calc&, A a) {
            std::string text;
            for (const auto& [k, v] : a.Object(0).As<JavaHashMap>()->Entries()) text += k + "=" + v + ";";
            return text;
        });
        // Declared with the interface, not the class, to show that a HashMap argument also matches
        // a Map parameter.
        b.Method<Calc>("anyMap", "(Ljava/util/Map;)Z", [](Calc&, A a) { return bool(a.Object(0)); });
        b.Method<Calc>("listen", "(Lcom/example/IListener;)V",
                       [](Calc& c, A a) { c.listener = a.Object(0); });
        // A nested call: the caller's thread enters the class and goes on into the proxy's
        // onValue.
        b.Method<Calc>("fire", "(I)V", [](Calc& c, A a) { c.listener.Call("onValue", {a.Int(0)}); });
        b.Method<Calc>("fail", "()V", [](Calc&, A) { throw std::runtime_error("boom"); });
        b.Method<Calc>("failJava", "()V",
                       [](Calc&, A) { throw JavaException("java.lang.IllegalStateException", "not now"); });
        // Declares an int but returns a string, so lookup succeeds and the mismatch shows only
        // once the method has run.
        b.Method<Calc>("badReturn", "()I", [](Calc&, A) { return JavaValue("text"); });
        // Both overloads take one argument; the returned number tells which one was picked.
        b.Method<Calc>("over", "(Ljava/lang/String;)I", [](Calc&, A) { return 1; });
        b.Method<Calc>("over", "(Ljava/util/HashMap;)I", [](Calc&, A) { return 2; });
        // Taken before Build and captured by value, so the constructor and the static factory
        // create instances of the same type.
        auto type = b.InstanceType();
        b.Constructor("()V", [type](A) { return JavaValue(JavaObject(std::make_shared<Calc>(type))); });
        b.Static("twice", "(I)I", [](A a) { return 2 * a.Int(0); });
        b.Static("make", "()Lcom/example/Calc;",
                 [type](A) { return JavaValue(JavaObject(std::make_shared<Calc>(type))); });
        // A fatal failure here leaves SetUp, and gtest then skips the test body, so no test runs
        // with a null calc.
        ASSERT_TRUE(runtime.RegisterClass(b.Build()));
        calc = runtime.NewObject("com.example.Calc");
    }

    // The message of the JavaException the call raises ("" when none).
    template <class F>
    static std::string ErrorOf(F call) {
        // Only JavaException is caught. Any other type escapes and fails the test, which would
        // expose a C++ exception that crossed the bridge unconverted.
        try {
            call();
        } catch (const JavaException& e) {
            return e.what();
        }
        return "";
    }

    // Declared before calc, so it is destroyed after it. Each test gets a fresh runtime, so
    // registering the class again does not collide.
    JavaRuntime runtime;
    JavaObject calc;
};

TEST_F(JavaBridgeTest, CallsEveryArgumentAndResultKind) {
    EXPECT_EQ(calc.CallInt("add", {2, 3}), 5);
    EXPECT_EQ(calc.CallString("concat", {"ab", std::string("cd")}), "abcd");
    EXPECT_FALSE(calc.CallBool("not", {true}));
    EXPECT_EQ(calc.CallInt("sum", {std::vector<int>{1, 2, 3}}), 6);
    EXPECT_EQ(calc.CallString("echo", {nullptr}), std::nullopt);
    EXPECT_EQ(calc.CallString("echo", {std::optional<std::string>("x")}), "x");
    // A call without a result accepts a method that returns one.
    EXPECT_NO_THROW(calc.Call("add", {1, 1}));

    JavaClass cls = runtime.FindClass("com.example.Calc");
    EXPECT_EQ(cls.CallStaticInt("twice", {21}), 42);
    JavaObject made = cls.CallStaticObject("make");
    EXPECT_EQ(made.ClassName(), "com.example.Calc");
    EXPECT_EQ(made.CallInt("add", {1, 2}), 3);
}

TEST_F(JavaBridgeTest, ErrorsReadLikeJni) {
    EXPECT_EQ(ErrorOf([&] { runtime.FindClass("com.example.Missing"); }),
              "java.lang.ClassNotFoundException: com.example.Missing");
    EXPECT_EQ(
        ErrorOf([&] { calc.CallBool("isReady"); }),
        "java.lang.NoSuchMethodError: no non-static method with name='isReady' signature='()Z' in class "
        "Lcom/example/Calc;");
    // Right name, wrong argument kinds, wrong count, wrong expected result.
    EXPECT_EQ(ErrorOf([&] {
                  calc.CallInt("add", {1, "2"});
              }),
              "java.lang.NoSuchMethodError: no non-static method with name='add' "
              "signature='(ILjava/lang/String;)I' "
              "in class Lcom/example/Calc;");
    EXPECT_NE(ErrorOf([&] { calc.CallInt("add", {1}); }), "");
    EXPECT_NE(ErrorOf([&] { calc.CallBool("add", {1, 2}); }), "");
    EXPECT_NE(ErrorOf([&] { calc.CallInt("not", {1}); }), "");
    EXPECT_EQ(ErrorOf([&] { runtime.FindClass("com.example.Calc").CallStaticInt("twice", {true}); }),
              "java.lang.NoSuchMethodError: no static method with name='twice' signature='(Z)I' in class "
              "Lcom/example/Calc;");
    EXPECT_EQ(
        ErrorOf([&] { runtime.NewObject("com.example.Calc", {1}); }),
        "java.lang.NoSuchMethodError: no constructor with signature='(I)V' in class Lcom/example/Calc;");
    // A default-constructed JavaObject is a null reference; calling through it raises an exception
    // naming the method.
    EXPECT_EQ(
        ErrorOf([&] { JavaObject().Call("showInterstitialAd"); }),
        "java.lang.NullPointerException: Attempt to invoke method 'showInterstitialAd' on a null object "
        "reference");
}

TEST_F(JavaBridgeTest, ThrowablesInsideMethodsReachTheCaller) {
    // A plain std::runtime_error surfaces as java.lang.RuntimeException with its message, while a
    // JavaException keeps its own class name.
    EXPECT_EQ(ErrorOf([&] { calc.Call("fail"); }), "java.lang.RuntimeException: boom");
    EXPECT_EQ(ErrorOf([&] { calc.Call("failJava"); }), "java.lang.IllegalStateException: not now");
    EXPECT_EQ(ErrorOf([&] { calc.CallInt("badReturn"); }),
              "java.lang.ClassCastException: 'badReturn()I' returned Ljava/lang/String;");
    // A method the proxy does not define, called from the other side.
    auto listener = std::make_shared<Listener>();
    EXPECT_EQ(
        ErrorOf([&] { JavaObject(listener).Call("onMissing", {3}); }),
        "java.lang.NoSuchMethodError: no non-static method with name='onMissing' signature='(I)V' in class "
        "Lcom/example/IListener;");
}

TEST_F(JavaBridgeTest, HashMapPassesStringsInInsertionOrder) {
    JavaObject map = runtime.NewObject("java.util.HashMap");
    map.Call("put", {"b", "2"});
    map.Call("put", {"a", "1"});
    EXPECT_EQ(map.CallString("put", {"b", "3"}), "2");  // replacing returns the old value
    EXPECT_EQ(map.CallInt("size"), 2);
    EXPECT_TRUE(map.CallBool("containsKey", {"a"}));
    EXPECT_EQ(map.CallString("get", {"zz"}), std::nullopt);
    // Replacing b's value kept its first place, so b still comes before a.
    EXPECT_EQ(calc.CallString("describe", {map}), "b=3;a=1;");
    EXPECT_TRUE(calc.CallBool("anyMap", {map}));  // a HashMap is a java.util.Map
    // Overloads resolve by the argument's type.
    EXPECT_EQ(calc.CallInt("over", {map}), 2);
    EXPECT_EQ(calc.CallInt("over", {"s"}), 1);
    // A map of strings only.
    EXPECT_NE(ErrorOf([&] { map.Call("put", {"k", 5}); }), "");
    // calc is an object too, but not a HashMap.
    EXPECT_NE(ErrorOf([&] { calc.Call("describe", {calc}); }), "");
}

TEST_F(JavaBridgeTest, ProxiesMatchTheirInterfaceAndAnswerFromManyThreads) {
    auto listener = std::make_shared<Listener>();
    auto other = std::make_shared<OtherProxy>();
    EXPECT_NE(ErrorOf([&] { calc.Call("listen", {JavaObject(other)}); }), "");
    calc.Call("listen", {JavaObject(listener)});
    EXPECT_EQ(JavaObject(listener).CallInt("answer"), 42);

    // 8 threads firing 500 times add 1 each, so sum ends at 4000. Texts are sent at i = 0, 100,
    // 200, 300 and 400, five per thread and 40 in all.
    constexpr int THREADS = 8, CALLS = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            JavaObject proxy(listener);
            for (int i = 0; i < CALLS; ++i) {
                calc.Call("fire", {1});
                if (i % 100 == 0) proxy.Call("onText", {"t" + std::to_string(t)});
            }
        });
    }
    // Joining first makes it sound to read texts below without the mutex.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(listener->sum.load(), THREADS * CALLS);
    EXPECT_EQ(listener->texts.size(), size_t(THREADS * CALLS / 100));
    // Comes after the size check because it appends one more entry.
    JavaObject(listener).Call("onText", {nullptr});
    EXPECT_EQ(listener->texts.back(), "<null>");
}

TEST(JavaRuntimeTest, RegistrationRejectsDuplicatesAndBadDescriptors) {
    JavaRuntime runtime;
    EXPECT_TRUE(runtime.HasClass("java.util.HashMap"));
    // HashMap is already present in a new runtime; a duplicate is refused with false, not an
    // exception.
    EXPECT_FALSE(runtime.RegisterClass(JavaHashMap::Class()));
    JavaClassBuilder b("com.example.Bad");
    // Bad descriptors throw as soon as the method is added, before Build: J (long) is not a
    // supported kind, "(I" is never closed, and a constructor must return V.
    EXPECT_THROW(b.Static("f", "(J)V", [](const JavaArgs&) { return JavaValue(); }), std::invalid_argument);
    EXPECT_THROW(b.Static("f", "(I", [](const JavaArgs&) { return JavaValue(); }), std::invalid_argument);
    EXPECT_THROW(b.Constructor("()I", [](const JavaArgs&) { return JavaValue(); }), std::invalid_argument);
}

TEST(JavaSignatureTest, ParsesSupportedDescriptors) {
    auto s = ParseJavaSignature("(Ljava/lang/String;I[ILcom/zorva/wbn/idal/IWBNAdCallback;Z)V");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->params.size(), 5u);
    EXPECT_EQ(s->params[0].kind, JavaKind::String);
    EXPECT_EQ(s->params[2].kind, JavaKind::IntArray);
    // The descriptor's slashes become dots in className.
    EXPECT_EQ(s->params[3].className, "com.zorva.wbn.idal.IWBNAdCallback");
    EXPECT_EQ(s->result.kind, JavaKind::Void);
    // Each breaks one rule, among them: a missing parameter list or result, void as a parameter,
    // an empty class name, an array of something other than int, text after the result, dots in
    // place of slashes.
    for (const char* bad : {"", "V", "()", "(V)V", "(L;)V", "([Z)V", "(I)VV", "(Lcom.a.B;)V"})
        EXPECT_FALSE(ParseJavaSignature(bad)) << bad;
}

}  // namespace
}  // namespace vindrel
