/*
 * Follows over the session bus whether accessibility is on and a screen reader is enabled. start()
 * sends match rules and questions, then feeds messages to take() until they are answered; later
 * read_changes() does so without waiting. Replies are matched by the serials in the pending_
 * fields, signals by their sender. Both update status_ and owner_, so a blocking call such as
 * accessibility_bus_answers() hands on the messages it was not waiting for.
 */
#include "accessibility/bus_status.h"

#include <chrono>
#include <string>

namespace platform::a11y {

namespace {

constexpr char kStatusPath[] = "/org/a11y/bus";
constexpr char kStatusInterface[] = "org.a11y.Status";
constexpr char kAccessibilityBus[] = "org.a11y.Bus";
constexpr char kBusDaemon[] = "org.freedesktop.DBus";

std::string call(const char* destination, const char* path, const char* interface,
                 const char* member, std::vector<std::string> arguments, std::uint32_t serial) {
  dbus::MethodCall c;
  c.destination = destination;
  c.path = path;
  c.interface = interface;
  c.member = member;
  c.arguments = std::move(arguments);
  c.serial = serial;
  return dbus::encode(c);
}

std::string to_bus(const char* member, std::vector<std::string> arguments, std::uint32_t serial) {
  return call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", member,
              std::move(arguments), serial);
}

// The status's own change signal, and the accessibility bus's name changing hands.
const char kStatusChanges[] =
    "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
    "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'";
// The arg0 term limits this to one name; otherwise the daemon would report each connection that
// comes or goes.
const char kBusStarts[] =
    "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg0='org.a11y.Bus'";

}  // namespace

std::unique_ptr<AccessibilityStatusWatch> AccessibilityStatusWatch::start(
    std::string_view bus_address, int timeout_ms) {
  const auto deadline = BusConnection::Clock::now() + std::chrono::milliseconds(timeout_ms);
  auto bus = BusConnection::open(bus_address, deadline);
  if (!bus)
    return nullptr;
  std::unique_ptr<AccessibilityStatusWatch> watch(new AccessibilityStatusWatch(std::move(bus)));
  if (!watch->listen_and_ask())
    return nullptr;
  while (!watch->answered()) {
    auto message = watch->bus_->read_message();
    if (!message)
      return nullptr;
    watch->take(*message);
  }
  return watch;
}

bool AccessibilityStatusWatch::listen_and_ask() {
  // Hello has to be the first message on a bus connection. The match rules precede the questions,
  // so that a change made after an answer was sent is still signalled.
  std::string requests = to_bus("Hello", {}, next_serial_++);
  requests += to_bus("AddMatch", {kStatusChanges}, next_serial_++);
  requests += to_bus("AddMatch", {kBusStarts}, next_serial_++);
  pending_owner_ = next_serial_++;
  requests += to_bus("GetNameOwner", {kAccessibilityBus}, pending_owner_);
  return bus_->send(requests) && ask_status();
}

// Tests the accessibility bus itself, not just its name: asks for its address, then connects and
// authenticates there, and drops that connection at once. False can also mean a timeout or a
// hang-up.
bool AccessibilityStatusWatch::accessibility_bus_answers(int timeout_ms) {
  const auto deadline = BusConnection::Clock::now() + std::chrono::milliseconds(timeout_ms);
  bus_->set_deadline(deadline);
  const std::uint32_t serial = next_serial_++;
  if (hung_up_ || !bus_->send(call(kAccessibilityBus, kStatusPath, kAccessibilityBus, "GetAddress",
                                   {}, serial)))
    return false;
  for (;;) {
    auto message = bus_->read_message();
    if (!message)
      return false;
    // Other traffic may arrive before the reply and is processed here, since it would otherwise be
    // lost.
    if (message->reply_serial != serial) {
      take(*message);
      continue;
    }
    auto address = dbus::string_arguments(*message);
    if (message->type != dbus::Message::Type::method_return || !address || address->size() != 1)
      return false;
    return BusConnection::open(address->front(), deadline) != nullptr;
  }
}

bool AccessibilityStatusWatch::ask_status() {
  // New serials replace the old ones, so late replies to an earlier question match nothing and are
  // dropped.
  pending_is_enabled_ = next_serial_++;
  pending_screen_reader_ = next_serial_++;
  return bus_->send(call(kAccessibilityBus, kStatusPath, "org.freedesktop.DBus.Properties", "Get",
                         {kStatusInterface, "IsEnabled"}, pending_is_enabled_) +
                    call(kAccessibilityBus, kStatusPath, "org.freedesktop.DBus.Properties", "Get",
                         {kStatusInterface, "ScreenReaderEnabled"}, pending_screen_reader_));
}

void AccessibilityStatusWatch::read_changes() {
  if (hung_up_)
    return;
  hung_up_ = !bus_->read_available();
  bool malformed = false;
  // Messages that came before a hang-up are still in the buffer; they are taken before go_quiet()
  // clears it.
  while (auto message = bus_->next_buffered(&malformed))
    take(*message);
  hung_up_ = hung_up_ || malformed;
  if (hung_up_)
    bus_->go_quiet();  // the session is ending, or the bus broke: nothing more will come
}

void AccessibilityStatusWatch::take(const dbus::Message& message) {
  if (message.type == dbus::Message::Type::signal)
    take_signal(message);
  else
    take_reply(message);
}

void AccessibilityStatusWatch::take_reply(const dbus::Message& reply) {
  // Zero marks a question as settled, so a message without a reply serial must not match it.
  if (reply.reply_serial != 0 && reply.reply_serial == pending_owner_) {
    pending_owner_ = 0;
    auto owner = dbus::string_arguments(reply);
    const bool owned =
        reply.type == dbus::Message::Type::method_return && owner && owner->size() == 1;
    // An error reply leaves owner_ empty, and take_signal() then ignores status changes.
    owner_ = owned ? owner->front() : std::string();
    return;
  }
  const bool is_enabled = reply.reply_serial == pending_is_enabled_;
  if (reply.reply_serial == 0 || (!is_enabled && reply.reply_serial != pending_screen_reader_))
    return;  // the Hello and AddMatch replies
  (is_enabled ? pending_is_enabled_ : pending_screen_reader_) = 0;
  auto value = dbus::variant_boolean(reply);
  running_ = value.has_value();  // an error: no accessibility bus runs
  (is_enabled ? status_.is_enabled : status_.screen_reader_enabled) = value.value_or(false);
}

// Only the bus daemon tells who owns org.a11y.Bus, and only that owner tells its status.
void AccessibilityStatusWatch::take_signal(const dbus::Message& signal) {
  if (signal.member == "NameOwnerChanged") {
    auto names = dbus::string_arguments(signal);
    if (signal.sender != kBusDaemon || !names || names->size() != 3 ||
        names->front() != kAccessibilityBus)
      return;
    // The arguments are name, old owner and new owner: "org.a11y.Bus", "", ":1.42" stores ":1.42",
    // while a name given up has an empty third argument and clears owner_.
    owner_ = (*names)[2];
    ask_status();  // started or gone: what it says now is what counts
    return;
  }
  // Signals carry the sender's unique name, such as ":1.42", so the comparison is with owner_ and
  // not with the well-known name.
  if (signal.member != "PropertiesChanged" || signal.path != kStatusPath || owner_.empty() ||
      signal.sender != owner_)
    return;
  auto changed = dbus::changed_booleans(signal);
  if (!changed)
    return;
  // A property the signal does not list keeps its value.
  for (const dbus::BooleanProperty& property : *changed) {
    if (property.name == "IsEnabled")
      status_.is_enabled = property.value;
    else if (property.name == "ScreenReaderEnabled")
      status_.screen_reader_enabled = property.value;
  }
}

// Asks once: the watch and its connection end with this call. Nothing is returned both when no
// accessibility bus runs and when the session bus does not answer in time.
std::optional<AccessibilityStatus> query_accessibility_status(std::string_view bus_address,
                                                              int timeout_ms) {
  auto watch = AccessibilityStatusWatch::start(bus_address, timeout_ms);
  if (!watch || !watch->accessibility_bus_running())
    return std::nullopt;
  return watch->status();
}

}  // namespace platform::a11y
