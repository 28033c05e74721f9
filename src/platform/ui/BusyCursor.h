#pragma once
// The busy cursor of the whole application while a save runs.
namespace platform {

void SetBusyCursor(bool busy);
bool IsBusyCursor();

} // namespace platform
