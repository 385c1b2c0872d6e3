#pragma once
// Object layers of the city scenes. Cameras cull and physics queries filter by
// these; the minimap camera draws only kMapMarker (its picture of the city
// included) and kRoute, and the street cameras leave kMapMarker out.
namespace content::city_layers {

constexpr int kDefault = 0;  // props, triggers, signals
constexpr int kIgnoreCamera =
    2;                        // volumes the follow camera's collision probe skips (stations, spots, fail box)
constexpr int kRoad = 8;      // the merged ground surface: roads, pavements, kerbs, bridges, river bed
constexpr int kBuilding = 9;  // building shells
constexpr int kMapMarker = 10;   // flat marker meshes only the minimap shows
constexpr int kRoute = 11;       // the route ribbon: on the street and on the minimap
constexpr int kStaticCity = 12;  // merged city geometry that never moves, drawn once for the minimap
constexpr int kSpotVolume = 25;  // the taxi's spot volume (set on the taxi template)

constexpr unsigned kMapMarkerMask = 1u << kMapMarker;
constexpr unsigned kRouteMask = 1u << kRoute;
constexpr unsigned kStaticCityMask = 1u << kStaticCity;

}  // namespace content::city_layers
