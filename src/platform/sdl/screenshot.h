#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quarlow {

// The screen of 320 x 200 colour numbers as the player sees it at 4:3, `width` pixels wide
// and width * 3 / 4 tall: each output pixel takes the screen pixel under it (no smoothing).
std::vector<std::uint8_t> screenshotPicture(std::span<const std::uint8_t> screen, int width);

// Writes colour numbers (`width` x `height`) as a 16-colour PNG file that must not exist yet,
// whole or not at all (files/whole_file.h): "" once written, fileExists where the name is
// taken, otherwise what went wrong. Nothing is left behind but a whole file.
std::string writeScreenshotPng(const std::filesystem::path& file,
                               std::span<const std::uint8_t> picture, int width, int height);

// Where screenshots go: the pictures folder the desktop names (XDG_PICTURES_DIR in the
// environment, or in user-dirs.dirs below $XDG_CONFIG_HOME or ~/.config) when it exists,
// else ~/Pictures when it exists, else the home folder; never the working folder. Empty when
// none of them is there.
std::filesystem::path screenshotFolder();

struct SavedScreenshot {
    bool saved = false;
    std::string text;  // the file's path, or what went wrong
};

// Writes the screenshot of `screen` at `width` into screenshotFolder() (and fails where it is
// empty) as
// quarlow-YYYY-MM-DD-HHMMSS.png of the local time, with -2, -3 ... behind the time when that
// name is taken.
SavedScreenshot saveScreenshot(std::span<const std::uint8_t> screen, int width);

}  // namespace quarlow
