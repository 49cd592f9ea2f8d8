// The colours of channels and inks in the host's models.

#pragma once

#include <optional>

#include "color/values/shared_color.h"
#include "host/sdk/host_color.h"

namespace gvf {

// Both have nothing for a colour that only a colour book can resolve.
std::optional<HostColor> HostColorOfChannel(const ColorRecord& stored);
std::optional<HostColor> HostColorOfInk(const SharedColor& color);

// What a colour book has under a name; nothing when it has none.
using BookColorFinder = std::optional<HostColor> (*)(const QVString& name);
// In the host's books.
std::optional<HostColor> FindHostBookColor(const QVString& name);

// For such a colour: what `books`, when given, have under that name, else the file's `alternate` if
// it is Lab, else a gray of the unknown model.
HostColor HostColorByName(const QVString& name, const std::optional<HostColor>& alternate,
                          BookColorFinder books = FindHostBookColor);

}  // namespace gvf
