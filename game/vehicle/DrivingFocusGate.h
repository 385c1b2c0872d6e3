#pragma once
// When the interface focus may use the arrow keys: not while the player drives.
// Driving means time runs and the player's taxi has an active, enabled vehicle
// controller; a pause or a failed ride stops time and a finished ride disables
// the controller, so their screens get the keys. In a stunt or parking level the
// level car drives from the end of the count-down until the level ends. Menus
// have no car. The app
// installs this as the FocusNavigator's gate.
namespace engine {
class FocusNavigator;
}

bool PlayerIsDriving();
void InstallDrivingFocusGate(engine::FocusNavigator& navigator);
