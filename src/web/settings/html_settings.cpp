/*
 * Stores the HTML settings as a descriptor through two tables that pair a key with a field, one
 * for integers and one for booleans; the file-saving settings go in as a nested descriptor of
 * their own. Both directions walk the same tables, so one new row makes a field both saved and
 * read. A field that has no row and is not the nested one is not stored and comes back with its
 * default.
 */
#include "web/settings/html_settings.h"

namespace gvf {
namespace {

const ActionKey kFileSavingKey("FileSavingSettings");

// The pointer names a field, not an object, and is joined to an object with this->* or settings.*.
// Fields that HTMLSettings inherits from TreeWriterSettings, such as tagCase, fit too, because a
// pointer to a base member converts to one of the derived class.
struct IntegerField {
  const char* key;
  int32_t HTMLSettings::*field;
};

struct BooleanField {
  const char* key;
  bool HTMLSettings::*field;
};

// The saved fields, in the order of the record.
const IntegerField kIntegerFields[] = {
    {"TagCase", &HTMLSettings::tagCase},
    {"AttributeCase", &HTMLSettings::attributeCase},
    {"Encoding", &HTMLSettings::encoding},
    {"LineEndings", &HTMLSettings::lineEndings},
    {"Indent", &HTMLSettings::indent},
    {"SpacersVertical", &HTMLSettings::spacersVertical},
    {"SpacersHorizontal", &HTMLSettings::spacersHorizontal},
    {"StylesFormat", &HTMLSettings::stylesFormat},
    {"SpacersEmptyCells", &HTMLSettings::spacersEmptyCells},
    {"TDWidthHeight", &HTMLSettings::cellWidthHeight},
    {"ImageMapType", &HTMLSettings::imageMapType},
    {"ImageMapLocation", &HTMLSettings::imageMapLocation},
};

const BooleanField kBooleanFields[] = {
    {"QuoteAllAttributes", &HTMLSettings::quoteAllAttributes},
    {"CloseAllTags", &HTMLSettings::closeAllTags},
    {"UseCSS", &HTMLSettings::useCSS},
    {"IncludeComments", &HTMLSettings::includeComments},
    {"IncludeZeroMargins", &HTMLSettings::includeZeroMargins},
    {"SurletCompatible", &HTMLSettings::siteEditorCompatible},
    {"AlwaysAddAltAttribute", &HTMLSettings::alwaysAddAltAttribute},
    {"OutputXHTML", &HTMLSettings::outputXHTML},
    {"UseLongHTMLExtension", &HTMLSettings::useLongHTMLExtension},
    {"EscapeDoubleByteURLChars", &HTMLSettings::escapeDoubleByteURLChars},
};

}  // namespace

TActionValue HTMLSettings::ToDescriptor() const {
  TActionDescriptor d;
  for (const IntegerField& f : kIntegerFields) d.PutInteger(f.key, this->*f.field);
  for (const BooleanField& f : kBooleanFields) d.PutBoolean(f.key, this->*f.field);
  d.PutDescriptor(kFileSavingKey, fileSaving.ToDescriptor().GetDescriptorConst());
  return TActionValue(d);
}

HTMLSettings HTMLSettings::FromDescriptor(const TActionValue& value) {
  const TActionDescriptor d = value.GetDescriptorConst();
  HTMLSettings settings;
  for (const IntegerField& f : kIntegerFields) {
    if (d.HasKey(f.key)) settings.*f.field = d.GetInteger(f.key);
  }
  for (const BooleanField& f : kBooleanFields) {
    if (d.HasKey(f.key)) settings.*f.field = d.GetBoolean(f.key);
  }
  // Without the key, the nested settings stay as they were made with the new HTMLSettings.
  if (d.HasKey(kFileSavingKey)) {
    settings.fileSaving = FileSavingSettings::FromDescriptor(d.GetNormalizedValue(kFileSavingKey));
  }
  return settings;
}

}  // namespace gvf
