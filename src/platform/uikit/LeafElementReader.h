// Reads what the elements that hold no other item add to the common properties: a graph's
// shape and colours, an image's picture, a loader's image and fill, a text's style (text,
// richtext and input). Images are named by reference and resolve as they are read.
#pragma once

#include "platform/uikit/ItemRefs.h"
#include "platform/uikit/JsonFields.h"

namespace uikit {

class LeafElementReader {
public:
    explicit LeafElementReader(const ItemRefs& refs) : refs_(refs) {}

    // The fields of `e`'s kind (already read).
    void Read(JsonFields& f, ElementDesc& e) const;
    // "align" and "valign", with their defaults.
    static void ReadAlign(JsonFields& f, HAlign& align, VAlign& valign, HAlign h, VAlign v);

private:
    static void ReadGraph(JsonFields& f, ElementDesc& e);
    void ReadImage(JsonFields& f, ElementDesc& e) const;
    void ReadLoader(JsonFields& f, ElementDesc& e) const;
    static void ReadText(JsonFields& f, ElementDesc& e);

    const ItemRefs& refs_;
};

}  // namespace uikit
