#pragma once
namespace content {

// Builds the ad services the game keeps for the whole run: the mediation
// manager with one disabled handler per possible unit of each format, the ad
// facade and the app-open ads, on one object that survives scene loads. The
// unit identifiers are the settings in force. Created with the persistent
// services at the splash; a second set (the splash loaded again) removes itself.
void CreateAdServices();

}  // namespace content
