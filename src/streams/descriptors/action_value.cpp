/*
 * Gives typed access to the variant in payload_. The getters go through PayloadAs(), which
 * requires that the wanted alternative is the one held, so callers check GetKind() first when the
 * kind is in doubt.
 */
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {
namespace {

template <class Alternative, class Payload>
auto& PayloadAs(Payload& payload) {
  auto* alternative = std::get_if<Alternative>(&payload);
  Require(alternative != nullptr);
  return *alternative;
}

}  // namespace

TActionValue::TActionValue(const TActionValue& other) = default;

TActionValue::TActionValue(TActionValue&& other) noexcept = default;

// Taking `other` by value finishes any copy before payload_ changes, so a value can be assigned
// from an element of its own list.
TActionValue& TActionValue::operator=(TActionValue other) noexcept {
  payload_ = std::move(other.payload_);
  return *this;
}

TActionValue::~TActionValue() = default;

int32_t TActionValue::GetInteger() const { return PayloadAs<int32_t>(payload_); }

bool TActionValue::GetBoolean() const { return PayloadAs<bool>(payload_); }

// Integers convert and units are dropped, but a boolean or a string fails the Require() just as it
// does in GetUnitDouble().
double TActionValue::GetDouble() const {
  return GetKind() == Kind::kInteger ? GetInteger() : GetUnitDouble();
}

double TActionValue::GetUnitDouble(ActionKey* unit) const {
  const UnitDouble& number = PayloadAs<UnitDouble>(payload_);
  if (unit) *unit = number.unit;
  return number.value;
}

UnicodeString TActionValue::GetString() const { return PayloadAs<UnicodeString>(payload_); }

std::string TActionValue::GetByteString() const { return PayloadAs<std::string>(payload_); }

TActionData TActionValue::GetData() const { return PayloadAs<TActionData>(payload_); }

TActionList TActionValue::GetListConst() const { return PayloadAs<TActionList>(payload_); }

TActionList& TActionValue::GetList() & { return PayloadAs<TActionList>(payload_); }

TActionDescriptor TActionValue::GetDescriptorConst() const {
  return PayloadAs<TActionDescriptor>(payload_);
}

TActionDescriptor& TActionValue::GetDescriptor() & {
  return PayloadAs<TActionDescriptor>(payload_);
}

bool TActionValue::operator==(const TActionValue& other) const {
  return this == &other || payload_ == other.payload_;
}

std::weak_ordering TActionValue::operator<=>(const TActionValue& other) const {
  // For a smaller payload this is false <=> true, which is less. An unordered pair, as a NaN can
  // give, becomes false <=> false and so equivalent.
  const std::partial_ordering order = payload_ <=> other.payload_;
  return (order > 0) <=> (order < 0);
}

}  // namespace gvf
