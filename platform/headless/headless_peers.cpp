// Headless window peers and the user's actions through the model's entry points.
#include "platform/headless/headless_impl.h"

#include <stdexcept>
#include <utility>

namespace fw::headless {

// The position starts as the model's, so CurrentTop and CurrentLeft answer before any move.
HeadlessWindowPeer::HeadlessWindowPeer(Window& window)
    : top(fw::PeerAccess::ModelTop(window)), left(fw::PeerAccess::ModelLeft(window)), window_(window) {}

void HeadlessWindowPeer::Changed(const std::string& property) {
    changed.push_back(property);
    // Only a top or left change updates the kept position; every property name is recorded.
    if (property == Window::TopProperty.name) top = fw::PeerAccess::ModelTop(window_);
    if (property == Window::LeftProperty.name) left = fw::PeerAccess::ModelLeft(window_);
}

void HeadlessWindowPeer::ControlChanged(RectControl& control, const std::string& property) {
    controlChanged.emplace_back(control.Name(), property);
}

void HeadlessWindowPeer::Refresh(RectControl& control) { refreshed.push_back(control.Name()); }
void HeadlessWindowPeer::MenuChanged() { ++menuChanges; }
void HeadlessWindowPeer::Show() {
    ++shows;
    // As on the desktop: showing a minimised window restores it.
    if (std::exchange(minimized, false)) fw::PeerAccess::Restored(window_);
}
void HeadlessWindowPeer::SetFocus() { ++focuses; }
void HeadlessWindowPeer::Close() { closed = true; }

HeadlessWindowPeer* PeerOf(const std::shared_ptr<Window>& w) {
    // Gives nullptr for a null window and for a window whose peer is not a HeadlessWindowPeer,
    // including one with no peer.
    return w ? dynamic_cast<HeadlessWindowPeer*>(fw::PeerAccess::Peer(*w)) : nullptr;
}

std::unique_ptr<WindowPeer> Headless::CreateWindowPeer(Window& window) {
    return std::make_unique<HeadlessWindowPeer>(window);
}

namespace {

// The control a user action is aimed at; a test that names a missing one is wrong.
template <class T>
std::shared_ptr<T> Target(const std::shared_ptr<Window>& w, const std::string& name) {
    // The cast gives null both when no control has the name and when the control is of another
    // type; either case throws.
    auto control = std::dynamic_pointer_cast<T>(NotNil(w)->_ControlByName(name));
    if (!control) throw std::logic_error("no control " + name + " of that kind on " + w->ClassName());
    return control;
}

bool Reachable(const RectControl& c) { return c.Visible() && c.Enabled(); }

}  // namespace

void Headless::Click(const std::shared_ptr<Window>& w, const std::string& control) {
    // The window's state is checked before the control is looked up, so an unknown name throws
    // only while the window is open and not quitting. PressUp and PressDown look the control up
    // first, so a bad name throws there even after the quit.
    if (impl_->quitting || !NotNil(w)->IsOpen()) return;
    auto c = NotNil(w)->_ControlByName(control);
    if (auto box = std::dynamic_pointer_cast<CheckBox>(c)) {
        // The check box is toggled to the opposite of its current value, through the same entry
        // point a desktop peer uses.
        if (Reachable(*box)) fw::PeerAccess::Toggled(*box, !box->Value());
    } else if (auto button = std::dynamic_pointer_cast<PushButton>(c)) {
        if (Reachable(*button)) fw::PeerAccess::Pressed(*button);
    } else {
        throw std::logic_error("no check box or button " + control + " on " + w->ClassName());
    }
}

void Headless::PressUp(const std::shared_ptr<Window>& w, const std::string& control) {
    auto arrows = Target<UpDownArrows>(w, control);
    if (!impl_->quitting && w->IsOpen() && Reachable(*arrows)) fw::PeerAccess::Up(*arrows);
}

void Headless::PressDown(const std::shared_ptr<Window>& w, const std::string& control) {
    auto arrows = Target<UpDownArrows>(w, control);
    if (!impl_->quitting && w->IsOpen() && Reachable(*arrows)) fw::PeerAccess::Down(*arrows);
}

void Headless::CloseWindow(const std::shared_ptr<Window>& w) {
    if (!impl_->quitting && NotNil(w)->IsOpen()) fw::PeerAccess::CloseRequested(*w);
}

// These two do not check for quitting, so they reach the model even after the quit.
void Headless::EndSession() { fw::PeerAccess::SessionEnded(); }
void Headless::StartAgain() { fw::PeerAccess::StartedAgain(); }

void Headless::Minimize(const std::shared_ptr<Window>& w) {
    // Only marks the peer; the model hears nothing until Show or Restore clears the mark.
    if (auto* peer = PeerOf(w)) peer->minimized = true;
}

void Headless::Restore(const std::shared_ptr<Window>& w) {
    auto* peer = PeerOf(w);
    if (impl_->quitting || !peer) return;
    peer->minimized = false;
    // The model is told of a restore even when the window was not minimized.
    fw::PeerAccess::Restored(*w);
}

void Headless::MoveWindow(const std::shared_ptr<Window>& w, int32_t top, int32_t left) {
    auto* peer = PeerOf(w);
    if (!peer) return;
    // The peer's position is stored before Moved runs, so CurrentTop and CurrentLeft already
    // report it while the model handles the move.
    peer->top = top;
    peer->left = left;
    fw::PeerAccess::Moved(*w, top, left);
}

bool Headless::ChooseMenu(const std::string& itemName) {
    if (impl_->quitting) return false;
    // After the quit this returns false without trying the menu.
    return ChooseMenuItem(itemName);
}

}  // namespace fw::headless
