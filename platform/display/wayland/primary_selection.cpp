/*
 * Fits the primary selection protocol to the shared SelectionState template.
 * PrimarySelectionProtocol supplies the requests as static functions, while PrimarySelection owns
 * the device and passes its events to state_. Incoming offers are registered on data_offer and
 * sorted out on selection; outgoing text enters through set_text and leaves through the source
 * listener's send.
 */
#include "display/wayland/primary_selection.h"

namespace platform::wayland {
namespace {

using State = SelectionState<PrimarySelectionProtocol>;

// Called once for each MIME type, after data_offer and before the selection event that gives the
// offer its role.
const zwp_primary_selection_offer_v1_listener kOfferListener = {
    .offer = [](void* data, zwp_primary_selection_offer_v1*,
                const char* type) { static_cast<State::Offer*>(data)->types.emplace_back(type); },
};
// `data` is the state given to listen(). The requested type is not passed on: State::send gets
// just the descriptor to write to.
const zwp_primary_selection_source_v1_listener kSourceListener = {
    .send = [](void* data, zwp_primary_selection_source_v1*, const char*,
               int fd) { State::send(data, fd); },
    .cancelled = State::cancelled,
};

}  // namespace

void PrimarySelectionProtocol::receive(Offer* offer, const char* type, int fd) {
  zwp_primary_selection_offer_v1_receive(offer, type, fd);
}
PrimarySelectionProtocol::Source* PrimarySelectionProtocol::create_source(Manager* manager) {
  return zwp_primary_selection_device_manager_v1_create_source(manager);
}
void PrimarySelectionProtocol::offer(Source* source, const char* type) {
  zwp_primary_selection_source_v1_offer(source, type);
}
void PrimarySelectionProtocol::set_selection(Device* device, Source* source, std::uint32_t serial) {
  zwp_primary_selection_device_v1_set_selection(device, source, serial);
}
void PrimarySelectionProtocol::listen(Source* source, void* state) {
  zwp_primary_selection_source_v1_add_listener(source, &kSourceListener, state);
}

// The device says which offer is the selection; drags have no part here.
const zwp_primary_selection_device_v1_listener PrimarySelection::kDeviceListener = {
    .data_offer =
        [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
          // The listener has to be attached within this event, because the offer's types follow
          // directly and would otherwise be lost.
          zwp_primary_selection_offer_v1_add_listener(
              offer, &kOfferListener, static_cast<PrimarySelection*>(data)->state_.add(offer));
        },
    .selection =
        [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
          // `offer` is null when nothing is selected any more.
          static_cast<PrimarySelection*>(data)->state_.keep_only(offer);
        },
};

// input.seat must already be set, since the device is made from it here. The manager is borrowed
// for later set_text calls and must outlive this object, which in turn must stay at its address as
// the listener's data.
PrimarySelection::PrimarySelection(wl_display* display,
                                   zwp_primary_selection_device_manager_v1* manager,
                                   InputState& input)
    : manager_(manager),
      input_(input),
      device_(zwp_primary_selection_device_manager_v1_get_device(manager, input.seat)),
      state_(display) {
  zwp_primary_selection_device_v1_add_listener(device_.get(), &kDeviceListener, this);
}

// The compositor may ignore a selection whose serial does not belong to recent input, hence the
// latest one seen on the seat; it is 0 before any input.
void PrimarySelection::set_text(const std::string& utf8) {
  state_.set_text(manager_, device_.get(), input_.last_serial, utf8);
}

}  // namespace platform::wayland
