// The protocol's description block: the constant bytes that tools find in
// the library file by its markers, which repeat the identity of
// CatalogueIdentity.h, as checked here while compiling.
#include "catalogue/CatalogueIdentity.h"

#include <string_view>

#include "catalogue/DescriptionBlock.h"

namespace tavo::catalogue {

namespace {

constexpr char kDescriptionBlock[] =
    "<<ICOM_XML_START>>Name=TAVO?FullName=System Variables?Version=217?Platform=WIN32\0"
    "compressedXML=0\0"
    "<<ICOM_XML_END>>";

constexpr std::string_view kDescriptionHeader = FindDescriptionHeader({kDescriptionBlock, sizeof kDescriptionBlock});
static_assert(kDescriptionHeader.data() == kDescriptionBlock);
static_assert(std::string_view(DescriptionXmlPart(DescriptionXmlPart(kDescriptionBlock))) == kDescriptionEndMarker);
static_assert(DescriptionHeaderField(kDescriptionHeader, "Name") == kProtocolName);
static_assert(DescriptionHeaderField(kDescriptionHeader, "FullName") == kProtocolFullName);
static_assert(DescriptionDecimal(DescriptionHeaderField(kDescriptionHeader, "Version")) == kProtocolVersion);

}  // namespace

const char* DescriptionXml() { return DescriptionXmlPart(kDescriptionBlock); }

}  // namespace tavo::catalogue
