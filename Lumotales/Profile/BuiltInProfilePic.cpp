#include "BuiltInProfilePic.h"

namespace ProfilePictures {

std::optional<BuiltInProfilePic> fromKey(qint64 key)
{
    if (key < 1 || key > qint64(allCases.size()))
        return std::nullopt;
    return allCases[size_t(key - 1)];
}

const ImageResource &imageResource(BuiltInProfilePic pic)
{
    switch (pic) {
    case BuiltInProfilePic::profilePic1:
        return ImageResource::profilePic1;
    case BuiltInProfilePic::profilePic2:
        return ImageResource::profilePic2;
    case BuiltInProfilePic::profilePic3:
        return ImageResource::profilePic3;
    case BuiltInProfilePic::profilePic4:
        return ImageResource::profilePic4;
    case BuiltInProfilePic::profilePic5:
        return ImageResource::profilePic5;
    case BuiltInProfilePic::profilePic6:
        return ImageResource::profilePic6;
    }
    return ImageResource::profilePic1;
}

} // namespace ProfilePictures

QVariantList BuiltInProfilePicValues::allCasesList() const
{
    QVariantList list;
    for (BuiltInProfilePic pic : ProfilePictures::allCases)
        list.append(int(pic));
    return list;
}

QString BuiltInProfilePicValues::imageResource(int pic) const
{
    if (pic < 0 || pic >= int(ProfilePictures::allCases.size()))
        return {};
    return ProfilePictures::imageResource(BuiltInProfilePic(pic)).name();
}
