// The route map: markers from the catalogue, the route search laid out as tracks, minimap ids,
// legs and polyline, and catalogues with damaged or hostile city records.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/world/RouteMapFixture.hpp"

namespace {

class MapMenuTest : public RouteMapFixture {};

// The parts of a track that the layout tests compare, copied out so that a whole route can be
// written as a literal.
struct Entry {
    std::string name;
    std::string gate;
    int distance;
    bool inBetween;
};

// Reads the tracks chosen by the last DrawRoute or GetDetailTrack, in route order, so it has to be
// called after one of them.
std::vector<Entry> Layout(const MapMenu& map) {
    std::vector<Entry> entries;
    for (const auto& track : *map.SelectedTrack()) {
        entries.push_back({track->Name(), track->GateId(), track->Distance(), track->IsInBetween()});
    }
    return entries;
}

bool operator==(const Entry& a, const Entry& b) {
    return a.name == b.name && a.gate == b.gate && a.distance == b.distance && a.inBetween == b.inBetween;
}

// GoogleTest prints a failed comparison through this operator, so a wrong route shows as names,
// gates and distances.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << e.name << "/" << e.gate << "/" << e.distance << (e.inBetween ? "/in-between" : "");
}

TEST_F(MapMenuTest, MarkersStandAtTheirMapPointsInCatalogueOrder) {
    Build();
    ASSERT_EQ(map->cities.size(), 4u);
    EXPECT_EQ(map->cities[0]->ID(), "A");
    EXPECT_EQ(map->cities[3]->ID(), "D");
    EXPECT_EQ(Marker("B")->Name(), "Beta");
    EXPECT_EQ(Marker("B")->station, "StB");
    EXPECT_FLOAT_EQ(Marker("B")->transform().position().x, 300.0f);
    EXPECT_FLOAT_EQ(Marker("B")->transform().position().y, 400.0f);
    // The polyline point is the circle's centre at the marker's left end.
    EXPECT_FLOAT_EQ(Marker("B")->GetCityLocation().x, 300.0f - kMarkerWidth / 2 + kDiameter / 2);
}

TEST_F(MapMenuTest, MarkersMadeWhileTheMapIsHiddenLeaveItHiddenAndRaiseNoNotification) {
    Build();
    int generated = 0;
    map->CityMapGenerated.Add([&generated] { ++generated; });
    map->GenerateCityOnMap();
    EXPECT_EQ(generated, 1);
    // With the content hidden the markers are still made again, as the lookup of four shows, but
    // the count stays at 1 and the content is not switched on.
    map->mapContent->SetActive(false);
    map->GenerateCityOnMap();
    EXPECT_EQ(generated, 1);
    EXPECT_FALSE(map->mapContent->activeSelf());
    EXPECT_EQ(map->citiesLookup.size(), 4u);
}

TEST_F(MapMenuTest, RouteSearchLaysOutEveryCityAndTrackWithItsEntryGate) {
    Build();
    // A city carries the length of the leg that starts there, the tracks between two cities carry
    // 0, and so does the last city. From A to C that gives 10 on A, 20 on B and 0 on C. The gate
    // is the one by which the entry is reached; the source, reached from nowhere, has S-01.
    const struct {
        const char* what;
        std::string from, to;
        std::vector<Entry> entries;
        std::vector<std::string> minimaps;
        std::size_t legs;
    } cases[] = {
        {"two legs, tracks on the first",
         "A",
         "C",
         {{"A", "S-01", 10, false}, {"T1", "G-01", 0, true}, {"T2", "G-01", 0, true}, {"B", "G-01", 20, false},
          {"C", "G-05", 0, false}},
         {"mA", "m1", "m2", "mAB", "mBC"},
         2},
        {"backwards the tracks come in the other side's order",
         "C",
         "A",
         {{"C", "S-01", 20, false}, {"B", "G-06", 10, false}, {"T2", "G-02", 0, true}, {"T1", "G-02", 0, true},
          {"A", "G-02", 0, false}},
         {"mC", "mCB", "m2", "m1", "mBA"},
         2},
        {"unreachable: the destination alone, entered by no gate", "A", "D", {{"D", "", 0, false}}, {"mD"}, 0},
    };
    // Minimaps and tracks must stay parallel lists. A route of five entries has five polyline
    // points and so 5 - 1 = 4 segments; the unreachable case has no leg and draws none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        map->SetSourceCity(c.from);
        map->SetDestinationCity(c.to);
        map->DrawRoute();
        EXPECT_EQ(Layout(*map), c.entries);
        EXPECT_EQ(*map->SelectedMinimapList(), c.minimaps);
        EXPECT_EQ(map->StopStations().size(), c.legs);
        EXPECT_EQ(map->SelectedMinimapList()->size(), map->SelectedTrack()->size());
        EXPECT_EQ(Segments(), c.legs == 0 ? 0 : static_cast<int>(c.entries.size()) - 1);
        // The line is cleared so that the next case counts its segments from an empty map.
        map->ClearLine();
    }
}

TEST_F(MapMenuTest, SameCityPickedTwiceIsRefusedByTheMarkerAndLaysOutOneCityOnTheMap) {
    Build();
    // The first tap makes A the source and the second is turned down, so the page still waits on
    // the destination tab.
    Tap("A");
    Tap("A");
    EXPECT_EQ(map->DestinationCity(), nullptr) << "the source cannot be the destination";
    EXPECT_EQ(page->CurrentTab(), static_cast<int>(RouteSelectionMenuV2::TabType::Destination));

    // Setting the destination on the map directly goes round the marker's refusal. The path is
    // then A alone: one entry with no gate, no leg and no segment.
    map->SetDestinationCity("A");
    map->DrawRoute();
    EXPECT_EQ(Layout(*map), (std::vector<Entry>{{"A", "", 0, false}}));
    EXPECT_TRUE(map->StopStations().empty());
    EXPECT_EQ(Segments(), 0);
}

TEST_F(MapMenuTest, TracksKeepTheirRecordsAndTheLegsTheirStationsAndDistance) {
    Build();
    map->SetSourceCity("A");
    map->SetDestinationCity("C");
    map->DrawRoute();
    // Index 0 is city A, 1 and 2 are the tracks T1 and T2 on the first leg, 3 is B and 4 is C. The
    // pointers are used by index below, so the size is asserted first.
    const auto& tracks = *map->SelectedTrack();
    ASSERT_EQ(tracks.size(), 5u);
    EXPECT_EQ(tracks[1]->Label(), "Track one");
    EXPECT_TRUE(tracks[1]->HasGate());
    EXPECT_EQ(tracks[1]->vehicleGroupId(), "v1");
    EXPECT_EQ(tracks[2]->GetAreaType(), AreaType::TOLL);
    EXPECT_FLOAT_EQ(tracks[2]->Location().x, 300.0f);
    EXPECT_EQ(tracks[0]->StationName(), "StA");
    EXPECT_TRUE(tracks[0]->HasGate());
    EXPECT_EQ(tracks[0]->vehicleGroupId(), "vA");

    const auto& rows = map->routeScrollView->listComponents;
    // One row stands for one leg, not for one track: row 0 runs from A to B and row 1 from B to C,
    // whose 20 km is the distance kept on B.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->OriginText->text(), "StA (Alpha)");
    EXPECT_EQ(rows[1]->DestinationText->text(), "StC (Gamma)");
    EXPECT_EQ(rows[1]->DistanceText->text(), "20 km");
    // The shading alternates, with the first row shaded and the second left fully transparent.
    EXPECT_FLOAT_EQ(rows[0]->BGOrigin->color().a, RouteScrollView::kShadedAlpha);
    EXPECT_FLOAT_EQ(rows[1]->BGDistance->color().a, 0.0f);
}

TEST_F(MapMenuTest, EachSegmentSpansTwoPointsOfThePolyline) {
    Build();
    map->SetSourceCity("A");
    map->SetDestinationCity("C");
    map->DrawRoute();
    const std::vector<engine::Vector3>& points = map->TrackPositions();
    ASSERT_EQ(Segments(), static_cast<int>(points.size()) - 1);
    // Segment k joins points k and k + 1, so the loop ends one short of the number of points and k
    // + 1 stays in range.
    for (int k = 0; k < Segments(); ++k) {
        SCOPED_TRACE(k);
        const auto* segment =
            map->UILineRenderer->gameObject().children().At(k)->GetComponent<LineFromImage>();
        const float length = std::hypot(points[k + 1].x - points[k].x, points[k + 1].y - points[k].y);
        EXPECT_NEAR(segment->Width(), length, 1e-3f);
        // The pivot sits on point k and the image is centred half a length along from it, so
        // turning the pivot swings the image towards point k + 1.
        EXPECT_NEAR(segment->ImageLocalPosition().x, length / 2, 1e-3f);
        EXPECT_FLOAT_EQ(segment->PivotLocalPosition().x, points[k].x);
        EXPECT_FLOAT_EQ(segment->Size(), 3.0f);
    }
    map->UILineRenderer->Draw({points[0]});
    Step();
    EXPECT_EQ(Segments(), 0) << "one point draws no segment";
}

TEST_F(MapMenuTest, PickingTheCurrentSourceAgainRaisesNoChange) {
    Build();
    int changes = 0;
    const auto counting = map->OnSourceCityChanged.Add([&changes](CityOnMap*) { ++changes; });
    map->SetSourceCity("B");
    // Only the first pick of B is a change, so the count is 1 here. Picking C makes it 2 and gives
    // B its normal colour back.
    map->SetSourceCity("B");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Marker("B")->image->color(), CityOnMap::kSelectedColor);
    map->SetSourceCity("C");
    EXPECT_EQ(Marker("B")->image->color(), CityOnMap::kNormalImage);
    EXPECT_EQ(changes, 2);
    // The page clears the map when it goes, as it does at the player's exit: that raise would
    // reach a counter that no longer exists.
    map->OnSourceCityChanged.Remove(counting);
}

TEST_F(MapMenuTest, DamagedAndHostileCityRecordsGiveARouteWithoutCrashOrHang) {
    // A way to a city that does not exist, a way to itself, negative distances round a cycle, a
    // city whose map point is missing.
    Build(R"({"cities": [
      {"id": "A", "name": "A", "mapPoint": "PA", "neighbors": [
        {"id": "Nowhere", "distance": 1, "enterFrom": "G-01"}, {"id": "A", "distance": 0},
        {"id": "B", "distance": -50, "enterFrom": "G-01", "tracks": [{"name": "AB", "mapPoint": "Missing"}]}]},
      {"id": "B", "name": "B", "mapPoint": "PB", "neighbors": [
        {"id": "C", "distance": -50, "enterFrom": "G-02"}, {"id": "A", "distance": -50}]},
      {"id": "C", "name": "C", "mapPoint": "Lost", "neighbors": [{"id": "A", "distance": -50, "enterFrom": "G-03"}]}
    ]})",
          {{"PA", {0, 0}}, {"PB", {10, 10}}});
    ASSERT_EQ(map->cities.size(), 3u) << "a city without its map point still gets a marker";
    // The pairs lead into, out of and round the damaged cycle of A, B and C. The source is set
    // before the destination in each round, as in the other tests.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"A", "C"}, {"C", "A"}, {"B", "A"}}) {
        SCOPED_TRACE(from + " to " + to);
        map->SetSourceCity(from);
        map->SetDestinationCity(to);
        map->DrawRoute();
        const auto& path = *map->ShortestPath();
        ASSERT_FALSE(path.empty());
        // The map keeps its path from source to destination, the reverse of the order Graph
        // returns, so the destination is at the back.
        EXPECT_EQ(path.back(), to);
        // There are three markers, so a longer path would have to repeat a city.
        EXPECT_LE(path.size(), 3u) << "no city comes twice";
        EXPECT_EQ(map->SelectedMinimapList()->size(), map->SelectedTrack()->size());
    }
    // The list is handed in directly instead of coming from a search. A is laid out, Nowhere ends
    // the walk and B is not reached, so no leg comes about.
    map->GetDetailTrack({"A", "Nowhere", "B"});
    EXPECT_EQ(map->SelectedTrack()->size(), 1u) << "a list naming an unknown city stops before it";
    EXPECT_TRUE(map->StopStations().empty());
}

}  // namespace
