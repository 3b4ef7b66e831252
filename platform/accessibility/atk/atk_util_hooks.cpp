#include "accessibility/atk/atk_util_hooks.h"

#include <cstring>
#include <map>
#include <string>

namespace platform::a11y {

namespace {

// AtkUtil's class functions take no user data, so what they answer lives here: this is the one
// place where ATK's callback model makes the module keep state of its own.
struct UtilHooks {
  AtkObject* root = nullptr;
  const char* toolkit_name = "";
  const char* toolkit_version = "";
  guint (*original_add)(GSignalEmissionHook, const gchar*) = nullptr;
  void (*original_remove)(guint) = nullptr;
  struct WindowListener {
    guint signal;
    gulong hook;
  };
  std::map<guint, WindowListener> window_listeners;
  guint next_listener = 0x40000000;  // apart from the ids ATK's own listeners get
};

UtilHooks& hooks() {
  static UtilHooks state;
  return state;
}

AtkObject* get_root() {
  return hooks().root;
}

const gchar* get_toolkit_name() {
  return hooks().toolkit_name;
}

const gchar* get_toolkit_version() {
  return hooks().toolkit_version;
}

// "window:create" and its kind name a signal of AtkWindow; every other event type is ATK's own
// "toolkit:type:signal" form, which ATK's default listener handles.
guint add_global_event_listener(GSignalEmissionHook listener, const gchar* event_type) {
  constexpr char kWindow[] = "window:";
  if (event_type == nullptr || std::strncmp(event_type, kWindow, std::strlen(kWindow)) != 0)
    return hooks().original_add ? hooks().original_add(listener, event_type) : 0;
  const guint signal = g_signal_lookup(event_type + std::strlen(kWindow), ATK_TYPE_WINDOW);
  if (signal == 0)
    return 0;
  const gulong hook = g_signal_add_emission_hook(signal, 0, listener, nullptr, nullptr);
  const guint id = hooks().next_listener++;
  hooks().window_listeners[id] = {signal, hook};
  return id;
}

void remove_global_event_listener(guint id) {
  auto& listeners = hooks().window_listeners;
  if (auto it = listeners.find(id); it != listeners.end()) {
    g_signal_remove_emission_hook(it->second.signal, it->second.hook);
    listeners.erase(it);
  } else if (hooks().original_remove) {
    hooks().original_remove(id);
  }
}

}  // namespace

void install_atk_util_hooks(AtkObject* root, const char* toolkit_name,
                            const char* toolkit_version) {
  // The window signals exist once AtkWindow's interface is known.
  g_type_default_interface_unref(g_type_default_interface_ref(ATK_TYPE_WINDOW));
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  UtilHooks& h = hooks();
  h.root = root;
  h.toolkit_name = toolkit_name;
  h.toolkit_version = toolkit_version;
  if (util->add_global_event_listener != add_global_event_listener) {
    h.original_add = util->add_global_event_listener;
    h.original_remove = util->remove_global_event_listener;
  }
  util->get_root = get_root;
  util->get_toolkit_name = get_toolkit_name;
  util->get_toolkit_version = get_toolkit_version;
  util->add_global_event_listener = add_global_event_listener;
  util->remove_global_event_listener = remove_global_event_listener;
}

void remove_atk_util_hooks() {
  UtilHooks& h = hooks();
  for (auto& [id, listener] : h.window_listeners)
    g_signal_remove_emission_hook(listener.signal, listener.hook);
  h.window_listeners.clear();
  h.root = nullptr;
}

}  // namespace platform::a11y
