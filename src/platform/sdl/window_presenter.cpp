#include "platform/sdl/window_presenter.h"

#include <algorithm>

#include "platform/sdl/accelerated_presenter.h"
#include "platform/sdl/framebuffer_presenter.h"

namespace quarlow {

Uint32 WindowPresenter::windowFlags(PresentPath path) {
    return path == PresentPath::accelerated ? SDL_WINDOW_OPENGL : 0;
}

bool WindowPresenter::open(SDL_Window* window, PictureRect pictureRect, PresentPath path,
                           bool forced) {
    screen_.fill(black);
    detail_.clear();
    presenter_ = nullptr;
    if (path == PresentPath::accelerated) {
        presenter_ = AcceleratedPresenter::open(window, pictureRect, forced, detail_);
        path_ = PresentPath::accelerated;
    }
    if (presenter_ == nullptr) {
        presenter_ = FramebufferPresenter::open(window, pictureRect);
        path_ = PresentPath::framebuffer;
    }
    if (presenter_ == nullptr && path == PresentPath::framebuffer) {
        // A window system without a framebuffer of its own (SDL's Wayland driver): the
        // renderer, whatever it runs on, is the only way to the screen.
        presenter_ = AcceleratedPresenter::open(window, pictureRect, true, detail_);
        detail_ = "no window framebuffer; " + detail_;
        path_ = PresentPath::accelerated;
    }
    // Nothing is drawn yet, not even for the window's first events: the first present brings
    // the first picture, so that no black frame goes ahead of it.
    presented_ = false;
    return presenter_ != nullptr;
}

void WindowPresenter::present(std::span<const std::uint8_t> pixels) {
    presented_ = true;
    std::copy_n(pixels.begin(), std::min(pixels.size(), screen_.size()), screen_.begin());
    if (presenter_ != nullptr) {
        presenter_->present(screen_);
    }
}

void WindowPresenter::redraw() {
    // Before the first picture there is nothing to show yet.
    if (presented_ && presenter_ != nullptr) {
        presenter_->redraw(screen_);
    }
}

void WindowPresenter::windowChanged(Uint8 windowEvent) {
    if (presented_ && presenter_ != nullptr) {
        presenter_->windowChanged(windowEvent, screen_);
    }
}

void WindowPresenter::recreateTextures() {
    if (presenter_ != nullptr) {
        presenter_->recreateTextures();
    }
}

void WindowPresenter::close() {
    presenter_ = nullptr;
}

}  // namespace quarlow
