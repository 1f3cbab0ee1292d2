// The bridge to the phone's own side: the list of installed application packages, "move the task to
// the background", static calls into the phone's Java classes and the app's quit request. On the desktop
// the package list comes from $MAHJONG_INSTALLED_PACKAGES (comma separated, for testing), the move to the
// background and the quit run hooks the front-end sets (minimise the window, end the frame loop), and a
// Java call is only logged; without a hook each logs. All are replaceable for tests. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PhoneBridge {
 public:
  using PackageSource = std::function<std::vector<std::string>()>;
  using Hook = std::function<void()>;

  // The installed packages, in the order the system lists them.
  static std::vector<std::string> InstalledPackages();
  // An empty function restores the default source (the environment setting).
  static void SetPackageSource(PackageSource source);
  // "a, b,,c" -> a, b, c: names are trimmed, empty ones dropped.
  static std::vector<std::string> ParsePackageList(std::string_view text);

  // Sends the app to the background; it keeps running.
  static void MoveTaskToBack();
  static void SetMoveTaskToBackHook(Hook hook);

  // A value handed to a Java call: a plain text, or a static field of a Java class read on that side.
  struct JavaValue {
    std::string text;     // the text, or the field's name
    std::string fieldOf;  // the class holding the static field; empty for a plain text
    static JavaValue Text(std::string text) { return {std::move(text), {}}; }
    static JavaValue StaticField(std::string className, std::string field) {
      return {std::move(field), std::move(className)};
    }
    bool operator==(const JavaValue&) const = default;
  };
  struct JavaCall {
    std::string className;
    std::string method;
    std::vector<JavaValue> args;
  };
  using JavaCallHook = std::function<void(const JavaCall&)>;

  // The engine's Java player class; its static field "currentActivity" is the running activity.
  static constexpr const char* kPlayerClass = "com.mirelo.engine.Player";

  // Calls the static method `method` of the Java class `className` with `args`. The desktop has no Java
  // side: the call is written as one log line, "java call: Class.method(args)", or handed to the hook.
  static void CallStatic(const std::string& className, const std::string& method,
                         std::vector<JavaValue> args);
  static void SetJavaCallHook(JavaCallHook hook);
  // "Class.method(Player.currentActivity, \"text\")": how a call reads in the log.
  static std::string DescribeCall(const JavaCall& call);

  // Asks the app to end after the current frame (the frame loop stops, the store is closed as at any
  // quit). Without a front-end hook it only logs.
  static void RequestQuit();
  static void SetQuitHook(Hook hook);

  // Default source and no hooks.
  static void Reset();
};

}  // namespace engine
