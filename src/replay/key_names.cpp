#include "replay/key_names.h"

#include <array>
#include <map>
#include <utility>

#include "seam/scan_codes.h"

namespace quarlow {

namespace {

constexpr std::array<std::pair<std::uint8_t, std::string_view>, 18> extendedNames = {{
    {scan::home, "Home"},
    {scan::up, "Up"},
    {scan::pageUp, "PageUp"},
    {scan::left, "Left"},
    {scan::right, "Right"},
    {scan::end, "End"},
    {scan::down, "Down"},
    {scan::pageDown, "PageDown"},
    {scan::insert, "Insert"},
    {scan::del, "Delete"},
    {scan::ctrlLeft, "Ctrl+Left"},
    {scan::ctrlRight, "Ctrl+Right"},
    {scan::ctrlEnd, "Ctrl+End"},
    {scan::ctrlPageDown, "Ctrl+PageDown"},
    {scan::ctrlHome, "Ctrl+Home"},
    {scan::ctrlPageUp, "Ctrl+PageUp"},
    {scan::f11, "F11"},
    {scan::f12, "F12"},
}};

std::string characterName(std::uint8_t code) {
    switch (code) {
        case 8:
            return "Backspace";
        case 9:
            return "Tab";
        case 13:
            return "Enter";
        case 27:
            return "Esc";
        case 32:
            return "Space";
        default:
            break;
    }
    if (code < 27) {
        return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
    }
    if (code < 32) {
        return std::string("Ctrl+") + static_cast<char>('@' + code);
    }
    if (code < 127) {
        return std::string(1, static_cast<char>(code));
    }
    return "Code-" + std::to_string(code);
}

std::string extendedName(std::uint8_t scanCode) {
    for (const auto& [code, name] : extendedNames) {
        if (code == scanCode) {
            return std::string(name);
        }
    }
    if (scanCode >= scan::f1 && scanCode <= scan::f10) {
        return "F" + std::to_string(scanCode - scan::f1 + 1);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (scan::altLetter(letter) == scanCode) {
            return std::string("Alt+") + letter;
        }
    }
    return "Scan-" + std::to_string(scanCode);
}

// Every name the writer can give, made from the writer itself so that the two never disagree.
std::map<std::string, PlatformEvent, std::less<>> allNames() {
    std::map<std::string, PlatformEvent, std::less<>> names;
    for (int code = 1; code < 256; ++code) {
        const auto event = PlatformEvent::character(static_cast<std::uint8_t>(code));
        names.emplace(keyName(event), event);
    }
    for (int scanCode = 0; scanCode < 256; ++scanCode) {
        const auto event = PlatformEvent::extended(static_cast<std::uint8_t>(scanCode));
        names.emplace(keyName(event), event);
    }
    for (const auto& event :
         {PlatformEvent::keyDown(std::nullopt), PlatformEvent::breakKey(), PlatformEvent::quit()}) {
        names.emplace(keyName(event), event);
    }
    return names;
}

}  // namespace

std::string keyName(const PlatformEvent& event) {
    switch (event.kind) {
        case PlatformEvent::Kind::Break:
            return "Break";
        case PlatformEvent::Kind::Quit:
            return "Close";
        case PlatformEvent::Kind::KeyDown:
            break;
    }
    if (!event.entry) {
        return "modifier";
    }
    return event.entry->code != 0 ? characterName(event.entry->code)
                                  : extendedName(event.entry->scan);
}

std::optional<PlatformEvent> keyOfName(std::string_view name) {
    static const auto names = allNames();
    if (auto found = names.find(name); found != names.end()) {
        return found->second;
    }
    return std::nullopt;
}

}  // namespace quarlow
