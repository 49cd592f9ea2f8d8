// The pieces that make up an image map's clickable area, and the lists of one kind of piece that
// an image map owns. Coordinates are document pixels; right and bottom edges belong to a piece.

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/affine_matrix.h"
#include "foundation/geometry/rect.h"

namespace gvf {

// The ellipse inscribed in a box.
class GEllipse {
 public:
  GEllipse() = default;
  explicit GEllipse(const GRect& box) : box_(box) {}
  virtual ~GEllipse() = default;
  GEllipse(const GEllipse&) = default;
  GEllipse& operator=(const GEllipse&) = default;

  const GRect& GetBox() const { return box_; }
  GRect& GetBox() { return box_; }

  // Whether the midpoints of the other box's sides, reflected through this centre, all lie on or
  // within this ellipse. A point is an ellipse with an empty box; it must also lie in this box.
  bool Contains(const GEllipse& other) const;
  bool Contains(GPoint point) const;
  // The circle of half the larger side around the centre, against the rectangle.
  bool Intersects(const GRect& rect) const;

  bool operator==(const GEllipse& other) const { return box_ == other.box_; }

 private:
  GRect box_;
};

template <class Coordinate>
class TPolygon {
 public:
  TPolygon() = default;
  explicit TPolygon(const std::vector<GPoint>& vertices) {
    for (const GPoint& vertex : vertices) Append(vertex);
  }
  virtual ~TPolygon() = default;
  TPolygon(const TPolygon&) = default;
  TPolygon& operator=(const TPolygon&) = default;

  const std::vector<GPoint>& GetVertices() const { return vertices_; }
  int32_t GetCount() const { return static_cast<int32_t>(vertices_.size()); }
  const GRect& GetBounds() const { return bounds_; }

  // The bounds grow to take in the vertex, right and bottom inclusive.
  void Append(GPoint vertex) {
    if (vertices_.empty()) {
      bounds_ = {vertex.x, vertex.y, vertex.x, vertex.y};
    } else {
      bounds_.left = std::min(bounds_.left, vertex.x);
      bounds_.top = std::min(bounds_.top, vertex.y);
      bounds_.right = std::max(bounds_.right, vertex.x);
      bounds_.bottom = std::max(bounds_.bottom, vertex.y);
    }
    vertices_.push_back(vertex);
  }
  void SetVertices(std::vector<GPoint> vertices) {
    vertices_ = std::move(vertices);
    UpdateBounds();
  }
  std::vector<GPoint>& MutableVertices() { return vertices_; }
  // Call after changing vertices through MutableVertices.
  void UpdateBounds() {
    bounds_ = {};
    std::vector<GPoint> vertices = std::move(vertices_);
    vertices_.clear();
    vertices_.reserve(vertices.size());
    for (const GPoint& vertex : vertices) Append(vertex);
  }

  // Vertices alone, in order; the bounds follow from them.
  bool operator==(const TPolygon& other) const { return vertices_ == other.vertices_; }

 private:
  std::vector<GPoint> vertices_;
  GRect bounds_;
};

class GPolygon : public TPolygon<int32_t> {
 public:
  using TPolygon::TPolygon;

  // Even-odd rule; a horizontal edge never counts, so the half-open rows decide the border.
  bool Contains(GPoint point) const;
};

// Where the edge from `from` to `to` crosses row y, truncated toward zero from `to`, for a row that
// the edge spans: from.y <= y < to.y or to.y <= y < from.y. A pixel of the row lies inside a
// polygon when an odd number of its edges cross the row to the pixel's right.
int64_t PolygonEdgeCrossing(GPoint from, GPoint to, int32_t y);

// The nearest integer, halves away from zero.
int32_t RoundShapeCoordinate(double value);

enum class EImageMapShape : int32_t { kRectangle = 0, kCircle = 1, kPolygon = 2 };

class CImageMapShapes {
 public:
  virtual ~CImageMapShapes() = default;
  virtual std::unique_ptr<CImageMapShapes> Clone() const = 0;
  virtual void Offset(GPoint delta) = 0;
  virtual void Transform(const AffineMatrix& m) = 0;
  // (0, 0, 0, 0) for an empty list; the index must be below GetCount otherwise.
  virtual void GetBounds(GRect& out, int32_t index) const = 0;
  virtual bool Contains(GPoint point) const = 0;
  // Throws the type-mismatch exception for a list of another class.
  virtual bool IsEqual(const CImageMapShapes& other) const = 0;
  virtual int32_t GetCount() const = 0;
  virtual EImageMapShape GetKind() const = 0;

 protected:
  CImageMapShapes() = default;
  CImageMapShapes(const CImageMapShapes&) = default;
  CImageMapShapes& operator=(const CImageMapShapes&) = default;
};

// The shared body of the three lists; Piece is GRect, GEllipse or GPolygon.
template <class Piece, EImageMapShape Kind>
class TImageMapShapeList : public CImageMapShapes {
 public:
  TImageMapShapeList() = default;
  explicit TImageMapShapeList(const Piece& piece) : pieces_{piece} {}
  explicit TImageMapShapeList(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}

  void Add(const Piece& piece) { pieces_.push_back(piece); }
  void SetAt(const Piece& piece, int32_t index) { pieces_[index] = piece; }
  const Piece& GetAt(int32_t index) const { return pieces_[index]; }
  const std::vector<Piece>& GetPieces() const { return pieces_; }
  void SetPieces(std::vector<Piece> pieces) { pieces_ = std::move(pieces); }
  void Clear() { pieces_.clear(); }

  int32_t GetCount() const override { return static_cast<int32_t>(pieces_.size()); }
  EImageMapShape GetKind() const override { return Kind; }
  bool IsEqual(const CImageMapShapes& other) const override;

 protected:
  std::vector<Piece> pieces_;
};

class CImageMapRectShapes final : public TImageMapShapeList<GRect, EImageMapShape::kRectangle> {
 public:
  using TImageMapShapeList::TImageMapShapeList;
  std::unique_ptr<CImageMapShapes> Clone() const override;
  void Offset(GPoint delta) override;
  void Transform(const AffineMatrix& m) override;
  void GetBounds(GRect& out, int32_t index) const override;
  bool Contains(GPoint point) const override;
};

class CImageMapCircleShapes final : public TImageMapShapeList<GEllipse, EImageMapShape::kCircle> {
 public:
  using TImageMapShapeList::TImageMapShapeList;
  explicit CImageMapCircleShapes(const GRect& box) : TImageMapShapeList(GEllipse(box)) {}
  using TImageMapShapeList::Add;
  using TImageMapShapeList::SetAt;
  void Add(const GRect& box) { Add(GEllipse(box)); }
  void SetAt(const GRect& box, int32_t index) { SetAt(GEllipse(box), index); }

  std::unique_ptr<CImageMapShapes> Clone() const override;
  void Offset(GPoint delta) override;
  // Each ellipse becomes a circle around its transformed centre, sized by its width.
  void Transform(const AffineMatrix& m) override;
  void GetBounds(GRect& out, int32_t index) const override;
  bool Contains(GPoint point) const override;
};

class CImageMapPolyShapes final : public TImageMapShapeList<GPolygon, EImageMapShape::kPolygon> {
 public:
  using TImageMapShapeList::TImageMapShapeList;
  explicit CImageMapPolyShapes(const std::vector<GPoint>& vertices)
      : TImageMapShapeList(GPolygon(vertices)) {}

  std::unique_ptr<CImageMapShapes> Clone() const override;
  void Offset(GPoint delta) override;
  void Transform(const AffineMatrix& m) override;
  void GetBounds(GRect& out, int32_t index) const override;
  bool Contains(GPoint point) const override;
};

// An empty list of the kind.
std::unique_ptr<CImageMapShapes> MakeImageMapShapes(EImageMapShape kind);

}  // namespace gvf
