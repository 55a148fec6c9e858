// What the tests count: the files a folder holds, and the deleted files the window's count
// shows.
#pragma once

#include <filesystem>
#include <string>

#include "text/text.h"
#include "window/main_window.h"

namespace sweep::testing {

// The entries of a folder, files and folders alike.
long FilesIn(const std::filesystem::path& folder);

// The count of deleted files as the model holds it.
int DeletedCount(const MainWindow& window);

// A Text of the program's code page in UTF-8, the form the tests compare captions in.
std::string Utf8(const Text& text);

}  // namespace sweep::testing
