/*
 * Connects the shared selection logic to wl_data_device. Incoming offers are recorded with their
 * types by on_data_offer(), then on_selection() names the one to keep and the rest are released.
 * Outgoing text goes through a data source, whose listener hands send and cancelled events back to
 * the same state.
 */
#include "display/wayland/selection.h"

namespace platform::wayland {
namespace {

using State = SelectionState<DataDeviceProtocol>;

// libwayland aborts when an event meets a null handler, so the manager must be bound at a version
// that does not send source_actions or action.
const wl_data_offer_listener kOfferListener = {
    .offer = [](void* data, wl_data_offer*,
                const char* type) { static_cast<State::Offer*>(data)->types.emplace_back(type); },
    .source_actions = nullptr,
    .action = nullptr,
};
const wl_data_source_listener kSourceListener = {
    .target = nullptr,
    .send = [](void* data, wl_data_source*, const char*, int fd) { State::send(data, fd); },
    .cancelled = State::cancelled,
    .dnd_drop_performed = nullptr,
    .dnd_finished = nullptr,
    .action = nullptr,
};

}  // namespace

void DataDeviceProtocol::receive(Offer* offer, const char* type, int fd) {
  wl_data_offer_receive(offer, type, fd);
}
DataDeviceProtocol::Source* DataDeviceProtocol::create_source(Manager* manager) {
  return wl_data_device_manager_create_data_source(manager);
}
void DataDeviceProtocol::offer(Source* source, const char* type) {
  wl_data_source_offer(source, type);
}
void DataDeviceProtocol::set_selection(Device* device, Source* source, std::uint32_t serial) {
  wl_data_device_set_selection(device, source, serial);
}
void DataDeviceProtocol::listen(Source* source, void* state) {
  wl_data_source_add_listener(source, &kSourceListener, state);
}

const wl_data_device_listener Clipboard::kDeviceListener = {
    .data_offer = on_data_offer,
    .enter = on_enter,
    .leave = on_leave,
    .motion = on_motion,
    .drop = on_drop,
    .selection = on_selection,
};

Clipboard::Clipboard(wl_display* display, wl_data_device_manager* manager, InputState& input)
    : manager_(manager),
      input_(input),
      device_(wl_data_device_manager_get_data_device(manager, input.seat)),
      state_(display) {
  wl_data_device_add_listener(device_.get(), &kDeviceListener, this);
}

void Clipboard::on_data_offer(void* data, wl_data_device*, wl_data_offer* offer) {
  // The types follow right after this event, so the listener has to be attached here. Its data
  // pointer stays valid as more offers arrive, because each Offer is allocated on its own.
  wl_data_offer_add_listener(offer, &kOfferListener,
                             static_cast<Clipboard*>(data)->state_.add(offer));
}

// Drag and drop is not taken: an offer made for a drag is let go when the drag leaves.
void Clipboard::on_leave(void* data, wl_data_device*) {
  static_cast<Clipboard*>(data)->state_.keep_selection_only();
}

void Clipboard::on_selection(void* data, wl_data_device*, wl_data_offer* offer) {
  static_cast<Clipboard*>(data)->state_.keep_only(offer);
}

void Clipboard::set_text(const std::string& utf8) {
  // The serial ties the request to recent input; a compositor may ignore one that is too old.
  state_.set_text(manager_, device_.get(), input_.last_serial, utf8);
}

}  // namespace platform::wayland
