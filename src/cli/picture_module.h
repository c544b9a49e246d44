#pragma once
// The picture module (tavlon-picture.so), loaded only when a command writes a picture: it
// brings Qt, which would otherwise slow the start of every command.

#include "els/matrix_picture_job.h"

#include <string>

namespace tavlon::cli {

// Loads the module from the program's own folder, or ../lib/tavlon beside it for an installed
// program, once; never from a search path, so no other library can stand in for it. Nothing,
// with the reason in *error, when it cannot be loaded.
WriteMatrixPictureFunction LoadPictureModule(std::string* error);

} // namespace tavlon::cli
