/*
 * Lays out the ground between the roads and everything standing on it. Blocks walks the grid cells
 * between the road lines and hands each to Block, which makes either a park or a built lot, while
 * RiverRow fills the one row that holds the channel. Each step adds geometry to shared meshes and
 * records its rectangles in the layout L_. StreetFurniture reads the recorded pavements, so it has
 * to run after Blocks. Random choices come from the one generator rng_, so adding, removing or
 * reordering a draw changes what is built afterwards.
 */
#include "content/city/CityBuilder.h"

#include <cmath>

// The city's blocks: pavements, kerbs, parks, buildings, trees, street lamps and the
// river row's banks, walls and water.
namespace content::city_builder {

// Blocks on the rim of the map become parks without a random draw, and others do so with a 12%
// chance. A station lot overrides both: a block that overlaps one is always built up, with the
// station's ground left free.
void CityBuilder::Block(const CityRect& r, bool edge) {
    // Pavement ring, then the lot inside it.
    CityRect s{r.x0, r.z0, r.x1, r.z0 + kPave}, nrt{r.x0, r.z1 - kPave, r.x1, r.z1};
    // The south and north strips run the full width and these two stop kPave short at both ends,
    // so the corners are not covered twice.
    CityRect w{r.x0, r.z0 + kPave, r.x0 + kPave, r.z1 - kPave},
        e{r.x1 - kPave, r.z0 + kPave, r.x1, r.z1 - kPave};
    for (const CityRect& p : {s, nrt, w, e}) {
        Surface(p, kKerb, kPaveColor, kWalk);
        L_.pavements.push_back(p);
    }
    Kerbs(r, kKerb);
    CityRect lot{r.x0 + kPave, r.z0 + kPave, r.x1 - kPave, r.z1 - kPave};
    bool park = edge || rng_.Chance(0.12f);
    bool hasStationLot = false;
    for (const auto& sl : stationLots_) hasStationLot = hasStationLot || sl.Overlaps(lot);
    if (park && !hasStationLot) {
        Surface(lot, kKerb, kGrass, kWalk);
        L_.parks.push_back(lot);
        // Gravel paths crossing the park, trees and benches.
        Prop(kLit, lot.center(kKerb + 0.01f), {lot.width(), 0.02f, 2.5f}, Color::Hex(0xD8CDB0));
        Prop(kLit, lot.center(kKerb + 0.01f), {2.5f, 0.02f, lot.depth()}, Color::Hex(0xD8CDB0));
        // One try per 180 square metres: a lot of 60 by 45 m gives 15. Tries that land on a path
        // are dropped and not repeated, so this is an upper limit.
        int trees = static_cast<int>(lot.width() * lot.depth() / 180.0f);
        for (int t = 0; t < trees; ++t) {
            float x = rng_.Range(lot.x0 + 3, lot.x1 - 3), z = rng_.Range(lot.z0 + 3, lot.z1 - 3);
            // Trunks stay 3 m from both centre lines, clear of the paths, which reach 1.25 m to
            // each side.
            if (std::fabs(x - lot.center().x) < 3 || std::fabs(z - lot.center().z) < 3) continue;
            Tree({x, kKerb, z}, rng_.Range(0.8f, 1.4f));
        }
        for (int b = 0; b < 4; ++b) {
            // The four benches stand 8 m either side of the centre, two on each side of the path
            // that runs along x.
            Vector3 c =
                lot.center(kKerb) + Vector3{(b % 2 ? 1.0f : -1.0f) * 8, 0, (b < 2 ? 1.0f : -1.0f) * 2.6f};
            Prop(kLit, c + Vector3{0, 0.45f, 0}, {1.8f, 0.12f, 0.5f}, Color::Hex(0x9B6B43));
            Prop(kLit, c + Vector3{0, 0.22f, 0}, {1.6f, 0.44f, 0.3f}, Color::Hex(0x555A60));
        }
        return;
    }
    Surface(lot, kKerb, kLot, kNoNav);
    std::vector<CityRect> reserved;
    for (const auto& sl : stationLots_)
        if (sl.Overlaps(lot)) reserved.push_back(sl);
    Buildings(lot, reserved);
}

// Splits the lot into cells of about 22 m and puts one building in each cell on the rim. A 50 m
// side gives round(2.27) = 2 cells of 25 m, and the minimum of one keeps a narrow lot from
// dividing by zero. A cell that touches a reserved rectangle stays empty.
void CityBuilder::Buildings(const CityRect& lot, const std::vector<CityRect>& reserved) {
    int nx = std::max(1, static_cast<int>(std::round(lot.width() / 22.0f)));
    int nz = std::max(1, static_cast<int>(std::round(lot.depth() / 22.0f)));
    float cw = lot.width() / nx, cd = lot.depth() / nz;
    float central = 1.0f - std::min(1.0f, lot.center().magnitude() / 600.0f);  // taller towards the centre
    for (int a = 0; a < nx; ++a)
        for (int b = 0; b < nz; ++b) {
            CityRect cell{lot.x0 + a * cw, lot.z0 + b * cd, lot.x0 + (a + 1) * cw, lot.z0 + (b + 1) * cd};
            // Inner cells exist only from three by three cells up; they get a tree, which leaves a
            // courtyard behind the street fronts.
            bool inner = a > 0 && b > 0 && a + 1 < nx && b + 1 < nz;
            bool blocked = false;
            for (const auto& r : reserved) blocked = blocked || r.Overlaps(cell);
            if (blocked) continue;
            if (inner) {
                Tree(cell.center(kKerb), 1.2f);
                continue;
            }
            // The 1 m inset leaves 2 m between neighbours and 1 m to the lot's edge. Building
            // relies on that distance to tell which walls face the street.
            CityRect f{cell.x0 + 1, cell.z0 + 1, cell.x1 - 1, cell.z1 - 1};
            // The limit rises faster near the centre: central = 0.5 gives 4 + 4 + 2 = 10, and
            // central = 1 gives 24, which the clamp cuts to 21.
            int maxFloors = 4 + static_cast<int>(16 * central * central + 4 * central);
            int floors = rng_.Range(2, std::clamp(maxFloors, 3, 21));
            if (rng_.Chance(0.08f)) floors = std::min(20, floors + 8);
            Building(f, floors, kPastels[rng_.Range(0, 8)], lot);
        }
}

// Records the footprint and roof height, makes one object for the collider, and adds the visible
// parts to meshes picked by material and position. Floors are 3 m high, so five floors put the
// roof 15 m above the kerb; the shop band takes the lowest 3.5 m and the facade starts above it.
void CityBuilder::Building(const CityRect& f, int floors, const Color& c, const CityRect& lot) {
    const float base = kKerb, h = base + floors * 3.0f, shop = base + 3.5f;
    L_.buildings.push_back({f, h});
    Vector3 ctr = f.center();
    // Shell collider: one box per building.
    GameObject* shell = GameObject::Create("Building", buildingsRoot_);
    shell->SetLayer(layers::kBuilding);
    shell->transform()->SetLocalPosition(ctr + Vector3{0, (base + h) * 0.5f, 0});
    shell->AddComponent<BoxCollider>()->SetSize({f.width(), h - base, f.depth()});

    // Facade walls above the shop floor, windows one per 3 m each way.
    const Vector3 corners[4] = {{f.x0, 0, f.z0}, {f.x1, 0, f.z0}, {f.x1, 0, f.z1}, {f.x0, 0, f.z1}};
    // corners, outs and street share one order: south, east, north, west. Wall i runs from corner
    // i to the next, so even walls lie along x; a change to one array must be made in all three.
    const Vector3 outs[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    const bool street[4] = {f.z0 - lot.z0 < 2, lot.x1 - f.x1 < 2, lot.z1 - f.z1 < 2, f.x0 - lot.x0 < 2};
    MeshBuilder& facade = Mesh(kFacade, ctr.x, ctr.z);
    facade.SetColor(c);
    // Drawn by day too, although only the night windows use it, so a building takes the same
    // random numbers in both modes.
    float uShift = static_cast<float>(rng_.Range(0, 8)) * 0.125f;
    for (int i = 0; i < 4; ++i) {
        Vector3 p = corners[i], q = corners[(i + 1) % 4];
        float len = Vector3::Distance(p, q);
        Vector3 a{p.x, shop, p.z}, b{q.x, shop, q.z}, cc{q.x, h, q.z}, d{p.x, h, p.z};
        // Rounding keeps u at whole quarters of the texture, so the pattern ends on a column at
        // the corner: a 20 m wall gives round(5.56) / 4 = 1.5.
        facade.Quad(a, b, cc, d, outs[i], {0, 0}, {std::round(len / 3.6f) / 4.0f, (h - shop) / 12.0f});
        if (settings_.night) {
            // The lit layer sits 3 cm in front of the facade, since two quads in the same plane
            // would flicker.
            Vector3 o = outs[i] * 0.03f;
            MeshBuilder& lit = Mesh(kWindowsLit, ctr.x, ctr.z);
            lit.SetColor(Color::white());
            lit.Quad(a + o, b + o, cc + o, d + o, outs[i], {uShift, uShift},
                     {uShift + std::round(len / 3.6f) / 8.0f, uShift + (h - shop) / 24.0f});
        }
    }
    // Shop floor: a darker band with glazing and an awning on the street sides.
    Color shopColor = c * 0.78f;
    // Scaling the colour is meant to darken it only, so alpha is set back to full.
    shopColor.a = 1;
    Prop(kLit, ctr + Vector3{0, (base + shop) * 0.5f, 0}, {f.width() - 0.2f, shop - base, f.depth() - 0.2f},
         shopColor);
    const Color awnings[4] = {kAccentRed, Color::Hex(0x2FA84F), Color::Hex(0x3B8FD1), Color::Hex(0xFFC21A)};
    for (int i = 0; i < 4; ++i) {
        if (!street[i]) continue;
        // Shop units of about 6 m, each with its window and its own short awning.
        Vector3 p = corners[i], q = corners[(i + 1) % 4];
        float len = Vector3::Distance(p, q);
        // A 20 m wall gets three units of 6.67 m, each with a window 5.07 m wide; the 1.6 m taken
        // off leaves a pier between windows.
        int units = std::max(1, static_cast<int>(len / 6.0f));
        Vector3 along = (q - p) * (1.0f / len);
        bool alongX = i % 2 == 0;
        for (int u = 0; u < units; ++u) {
            Vector3 mid = p + along * ((u + 0.5f) * len / units);
            float w = len / units - 1.6f;
            Vector3 glassSize = alongX ? Vector3{w, 2.0f, 0.1f} : Vector3{0.1f, 2.0f, w};
            Prop(kDetail, mid + outs[i] * 0.02f + Vector3{0, base + 1.4f, 0}, glassSize,
                 settings_.night ? Color::Hex(0xFFD27A) : Color::Hex(0x6F8CA8));
            // The window is already placed here, so this skips only the awning.
            if (rng_.Chance(0.45f)) continue;
            Vector3 awnSize = alongX ? Vector3{w + 0.4f, 0.15f, 1.4f} : Vector3{1.4f, 0.15f, w + 0.4f};
            Prop(kDetail, mid + outs[i] * 0.7f + Vector3{0, shop - 0.35f, 0}, awnSize,
                 awnings[rng_.Range(0, 4)]);
        }
    }
    // Roof: cap, parapet and a plant room.
    Prop(kLit, ctr + Vector3{0, h + 0.05f, 0}, {f.width(), 0.1f, f.depth()}, Color::Hex(0xD5D2CC));
    Prop(kDetail, ctr + Vector3{0, h + 0.4f, f.depth() * 0.5f - 0.15f}, {f.width(), 0.7f, 0.3f}, c * 0.9f);
    Prop(kDetail, ctr + Vector3{0, h + 0.4f, -f.depth() * 0.5f + 0.15f}, {f.width(), 0.7f, 0.3f}, c * 0.9f);
    Prop(kDetail, ctr + Vector3{f.width() * 0.5f - 0.15f, h + 0.4f, 0}, {0.3f, 0.7f, f.depth()}, c * 0.9f);
    Prop(kDetail, ctr + Vector3{-f.width() * 0.5f + 0.15f, h + 0.4f, 0}, {0.3f, 0.7f, f.depth()}, c * 0.9f);
    // Only buildings above five floors carry the plant room, set off centre on the roof.
    if (floors > 5)
        Prop(kDetail, ctr + Vector3{f.width() * 0.15f, h + 1.2f, -f.depth() * 0.1f},
             {f.width() * 0.3f, 2.2f, f.depth() * 0.3f}, Color::Hex(0xBDB8B0), true);
}

// The crown overlaps the trunk so that no gap shows: at scale 1 the trunk ends at 2.4 m and the
// crown spans 1.5 to 4.9 m. Each tree takes one random draw, for the crown's colour.
void CityBuilder::Tree(const Vector3& at, float scale) {
    Prop(kDetail, at + Vector3{0, 1.2f * scale, 0}, {0.35f * scale, 2.4f * scale, 0.35f * scale},
         Color::Hex(0x7A5230));
    MeshBuilder& mb = Mesh(kDetail, at.x, at.z);
    mb.SetColor(Color::Hex(rng_.Chance(0.5f) ? 0x4E9A3A : 0x5DAA45));
    mb.Sphere(at + Vector3{0, 3.2f * scale, 0}, 1.7f * scale, 6);
}

// toRoad must be a unit vector along x or z, because the arm's long side is chosen by which
// component is not zero. The arm reaches from 0.1 m behind the pole to 1.7 m in front, which
// carries the head at 1.6 m.
void CityBuilder::Lamp(const Vector3& at, const Vector3& toRoad) {
    Prop(kDetail, at + Vector3{0, 3.0f, 0}, {0.18f, 6.0f, 0.18f}, kPole);
    Prop(kDetail, at + toRoad * 0.8f + Vector3{0, 6.0f, 0},
         {toRoad.x != 0 ? 1.8f : 0.14f, 0.14f, toRoad.z != 0 ? 1.8f : 0.14f}, kPole);
    Vector3 head = at + toRoad * 1.6f + Vector3{0, 5.85f, 0};
    Prop(settings_.night ? kGlow : kDetail, head, {0.7f, 0.22f, 0.7f},
         settings_.night ? Color::Hex(0xFFE2A0) : Color::Hex(0xDADADA));
    if (settings_.night) {
        // Soft pool of light under the lamp: a blended disc on the ground.
        MeshBuilder& mb = Mesh(kPool, head.x, head.z);
        mb.SetColor(Color::Hex(0xFFD27A, 0.55f));
        // The height is absolute and not taken from the lamp's foot, as the head hangs out over
        // the road and not over the raised pavement.
        mb.Plane({head.x, 0.04f, head.z}, 11, 11);
    }
}

void CityBuilder::StreetFurniture() {
    // Lamps and trees along the kerb of each pavement strip facing a road.
    for (const CityRect& p : L_.pavements) {
        bool alongX = p.width() > p.depth();
        float len = alongX ? p.width() : p.depth();
        if (len < 20) continue;
        Vector3 c = p.center(kKerb);
        // Which long edge faces a road: the one a road rectangle touches.
        Vector3 toRoad = alongX ? Vector3{0, 0, L_.OnRoad(c.x, p.z0 - 1) ? -1.0f : 1.0f}
                                : Vector3{L_.OnRoad(p.x0 - 1, c.z) ? -1.0f : 1.0f, 0, 0};
        // The test looks 1 m beyond the strip's low edge; when no road is there, the high edge is
        // taken to face one without a test of its own.
        float edge = alongX ? (toRoad.z < 0 ? p.z0 : p.z1) : (toRoad.x < 0 ? p.x0 : p.x1);
        // One item per full 32 m, centred in equal shares: a 70 m strip gets a lamp at 17.5 m and
        // a tree at 52.5 m. Strips of 20 to 32 m give zero, so the loop and its division do not
        // run.
        int count = static_cast<int>(len / 32.0f);
        for (int k = 0; k < count; ++k) {
            float t = (k + 0.5f) / count;
            float along = alongX ? p.x0 + t * p.width() : p.z0 + t * p.depth();
            Vector3 at = alongX ? Vector3{along, kKerb, edge - toRoad.z * 0.6f}
                                : Vector3{edge - toRoad.x * 0.6f, kKerb, along};
            if (k % 2 == 0)
                Lamp(at, toRoad);
            else
                Tree(at - toRoad * 1.2f, 0.8f);
        }
    }
}

// Index -1 stands for the land before the first road, so m roads make m + 1 columns, and the
// outermost ones stretch to kOuter. The river row is left out here because its channel and bridges
// need a different layout.
void CityBuilder::Blocks() {
    int m = static_cast<int>(xs_.size()), n = static_cast<int>(zs_.size());
    for (int i = -1; i < m; ++i)
        for (int j = -1; j < n; ++j) {
            if (j == riverRow_) continue;
            CityRect r{i < 0 ? -kOuter : xs_[i] + kRoadHalf, j < 0 ? -kOuter : zs_[j] + kRoadHalf,
                       i + 1 >= m ? kOuter : xs_[i + 1] - kRoadHalf,
                       j + 1 >= n ? kOuter : zs_[j + 1] - kRoadHalf};
            Block(r, i < 0 || j < 0 || i + 1 >= m || j + 1 >= n);
        }
    RiverRow();
}

// Needs a road line on both sides of the river row, as it reads zs_ at riverRow_ and at the next
// index.
void CityBuilder::RiverRow() {
    const int m = static_cast<int>(xs_.size());
    const float z0 = zs_[riverRow_] + kRoadHalf, z1 = zs_[riverRow_ + 1] - kRoadHalf;
    const CityRect& ch = L_.river.bounds;
    // Spans between bridges: pavements along the roads, grass banks, the channel.
    std::vector<float> cuts{-kOuter};
    // The cuts pair up as start and end of each span of land, and the loop's step of two skips the
    // bridge roads between them. One bridge gives four cuts and two spans. bridges_ must run from
    // west to east, or a span would end before it starts.
    for (int b : bridges_) cuts.push_back(xs_[b] - kRoadHalf), cuts.push_back(xs_[b] + kRoadHalf);
    cuts.push_back(kOuter);
    for (size_t k = 0; k + 1 < cuts.size(); k += 2) {
        float x0 = cuts[k], x1 = cuts[k + 1];
        // The first span has no bridge to its west and the last has none to its east; there the
        // banks and channel run on to the outer edge without a footway.
        bool westRoad = k > 0, eastRoad = k + 2 < cuts.size();
        CityRect s{x0, z0, x1, z0 + kPave}, nrt{x0, z1 - kPave, x1, z1};
        for (const CityRect& p : {s, nrt}) {
            Surface(p, kKerb, kPaveColor, kWalk);
            L_.pavements.push_back(p);
        }
        float ix0 = westRoad ? x0 + kPave : x0, ix1 = eastRoad ? x1 - kPave : x1;
        for (int side = 0; side < 2; ++side) {
            bool road = side == 0 ? westRoad : eastRoad;
            if (!road) continue;
            CityRect p = side == 0 ? CityRect{x0, z0 + kPave, x0 + kPave, z1 - kPave}
                                   : CityRect{x1 - kPave, z0 + kPave, x1, z1 - kPave};
            Surface(p, kKerb, kPaveColor, kWalk);  // the bridge's footway over the channel
            L_.pavements.push_back(p);
        }
        // Same side order as for the buildings: south, east, north, west. A kerb is left out where
        // the span ends at the map's edge.
        bool sides[4] = {true, eastRoad, true, westRoad};
        Kerbs({x0, z0, x1, z1}, kKerb, 0, sides);
        CityRect bankS{ix0, z0 + kPave, ix1, ch.z0}, bankN{ix0, ch.z1, ix1, z1 - kPave};
        Surface(bankS, kKerb, kGrass, kWalk);
        Surface(bankN, kKerb, kGrass, kWalk);
        L_.parks.push_back(bankS);
        L_.parks.push_back(bankN);
        // Channel: stone walls down to the bed; the bed is solid but not walked on.
        CityRect bed{ix0, ch.z0, ix1, ch.z1};
        Surface(bed, kRiverBed, Color::Hex(0x5C6E6A), kNoNav);
        // The south wall faces north into the water (+Z), the north wall faces south.
        bool wallS[4] = {false, false, true, false}, wallN[4] = {true, false, false, false};
        // A strip 1 cm deep with a single side switched on gives one wall face from the river bed
        // up to kerb height.
        Kerbs({ix0, ch.z0 - 0.01f, ix1, ch.z0}, kKerb, kRiverBed, wallS);
        Kerbs({ix0, ch.z1, ix1, ch.z1 + 0.01f}, kKerb, kRiverBed, wallN);
        // The north bank's trees are shifted by 12 m, half the spacing, so the two rows alternate
        // along the river.
        for (float x = ix0 + 12; x < ix1 - 6; x += 24) {
            Tree({x, kKerb, z0 + kPave + 2.5f}, 0.9f);
            Tree({x + 12, kKerb, z1 - kPave - 2.5f}, 0.9f);
        }
    }
    // Water surface along the whole river (also under the bridges), drawn blended.
    DrawFlat(ch, kWaterLevel, kWaterColor, kWater);
    (void)m;
}

}  // namespace content::city_builder
