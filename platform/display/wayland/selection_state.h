// What a selection (the clipboard, the primary selection) holds for one seat: the offers of other
// programs with the types they list, kept until the compositor names the selection (offers made
// for drags are let go), and the text this program offers, until another program's selection
// replaces it. Reads and writes go through transfer.h, with its time limit.
//
// `Protocol` names the protocol's types and requests: Manager, Device, Offer, Source, and
// receive(), create_source(), offer(), set_selection(), and listen(source, state), which gives
// the source a listener that calls send() and cancelled().
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/wayland/proxy.h"
#include "display/wayland/transfer.h"

namespace platform::wayland {

template <typename Protocol>
class SelectionState {
 public:
  struct Offer {
    Proxy<typename Protocol::Offer> offer;
    std::vector<std::string> types;
  };

  explicit SelectionState(wl_display* display) : display_(display) {}

  // Takes a new offer; its types are added as they come (the listener's data is the Offer).
  Offer* add(typename Protocol::Offer* offer) {
    auto made = std::make_unique<Offer>();
    made->offer.reset(offer);
    offers_.push_back(std::move(made));
    return offers_.back().get();
  }

  // The compositor named the selection (nullptr: none): every other offer is let go.
  void keep_only(typename Protocol::Offer* offer) {
    std::erase_if(offers_, [offer](const std::unique_ptr<Offer>& candidate) {
      return candidate->offer.get() != offer;
    });
    selection_ = offers_.empty() ? nullptr : offers_.front().get();
  }
  void keep_selection_only() {
    keep_only(selection_ != nullptr ? selection_->offer.get() : nullptr);
  }

  // The selection's text: this program's own while it holds the selection, else the offer's.
  std::string text() {
    if (source_) {
      return own_text_;
    }
    if (selection_ == nullptr) {
      return {};
    }
    auto* offer = selection_->offer.get();
    return read_offered_text(display_, selection_->types, [offer](const char* type, int fd) {
      Protocol::receive(offer, type, fd);
    });
  }

  // Offers `utf8` in every text type as the selection of `device`.
  void set_text(typename Protocol::Manager* manager, typename Protocol::Device* device,
                std::uint32_t serial, const std::string& utf8) {
    own_text_ = utf8;
    source_.reset(Protocol::create_source(manager));
    for (const char* type : kTextTypes) {
      Protocol::offer(source_.get(), type);
    }
    Protocol::listen(source_.get(), this);
    Protocol::set_selection(device, source_.get(), serial);
  }

  // What the source's listener calls: another program asks for the text, or another selection
  // replaced ours.
  static void send(void* data, int fd) {
    send_text(UniqueFd(fd), static_cast<SelectionState*>(data)->own_text_);
  }
  static void cancelled(void* data, typename Protocol::Source* source) {
    auto& self = *static_cast<SelectionState*>(data);
    if (self.source_.get() == source) {
      self.source_.reset();
      self.own_text_.clear();
    }
  }

 private:
  wl_display* display_;
  std::vector<std::unique_ptr<Offer>> offers_;
  Offer* selection_ = nullptr;
  Proxy<typename Protocol::Source> source_;
  std::string own_text_;
};

}  // namespace platform::wayland
