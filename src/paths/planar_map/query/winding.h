#pragma once

#include <cstdint>
#include <functional>

#include "paths/planar_map/mesh/map_record.h"
#include "paths/planar_map/mesh/winding_set.h"

// Which groups wind round each face of a built map, and which run along each edge. Sets belong to
// the client: it must not change the map while they exist, and must release them before the map.
namespace gvf::planar {

// Give every face its set, and release them. A face within the frame has the frame's group first;
// the set of the face outside is empty. A failure leaves no sets.
PlanarMap* kpmwndfaccre(PlanarMap* map);
void kpmwndfacdes(PlanarMap* map);

// The same for the edges.
PlanarMap* kpmwndedgcre(PlanarMap* map);
void kpmwndedgdes(PlanarMap* map);

using FacePredicate = std::function<int32_t(WindingSet& face)>;

// Gets the sets of the faces on both sides and that of the edge; any that do not exist are null.
using EdgePredicate = std::function<bool(WindingSet* first, WindingSet* second, WindingSet* edge)>;

// Stores the class of every face in its set, then erases exactly the edges between equal classes.
PlanarMap* kpmwndfacers(PlanarMap* map, const FacePredicate& classify);

// Erases exactly the edges that the predicate does not keep.
PlanarMap* kpmwndedgers(PlanarMap* map, const EdgePredicate& keep);

// Offer each set that is not empty to `filter`, which marks the entries it wants gone and answers
// whether it did. In a face's set it zeroes their winding; in an edge's it makes it non-zero.
PlanarMap* kpmwndfacflt(PlanarMap* map, const FacePredicate& filter);
PlanarMap* kpmwndedgflt(PlanarMap* map, const EdgePredicate& filter);

}  // namespace gvf::planar
