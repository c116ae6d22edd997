// The resources of a Windows build, read back through the Windows API from
// this very program, which is built with the program's own resource script:
// the icon group MAINICON at every size its .ico holds, and the manifest
// exactly as written.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned littleEndian16(const std::string &bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// The sizes an .ico file holds: a 6-byte header with the count, then 16
// bytes an image, its width first (0 standing for 256).
std::vector<int> iconFileSizes(const std::string &ico)
{
    std::vector<int> sizes;
    if (ico.size() < 6)
        return sizes;
    const unsigned count = littleEndian16(ico, 4);
    for (unsigned i = 0; i < count && 6 + 16 * (i + 1) <= ico.size(); ++i) {
        const int width = static_cast<unsigned char>(ico[6 + 16 * i]);
        sizes.push_back(width == 0 ? 256 : width);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// An icon group resource: a 6-byte header, then 14 bytes an image.
#pragma pack(push, 2)
struct GroupIconEntry
{
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitsPerPixel;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader
{
    WORD reserved;
    WORD type;
    WORD count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

std::string resource(LPCWSTR name, LPCWSTR type)
{
    HRSRC found = FindResourceW(nullptr, name, type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const auto *data = static_cast<const char *>(LockResource(loaded));
    return data ? std::string(data, SizeofResource(nullptr, found)) : std::string();
}

TEST(WindowsResources, IconGroupHoldsEverySizeOfTheIconFileAt32Bits)
{
    const std::vector<int> fileSizes = iconFileSizes(readFile(ICON_FILE));
    ASSERT_FALSE(fileSizes.empty());

    const std::string group = resource(L"MAINICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_GE(group.size(), 6u) << "no icon group MAINICON";
    const auto *header = reinterpret_cast<const GroupIconHeader *>(group.data());
    ASSERT_EQ(group.size(), 6 + 14 * std::size_t{header->count});
    std::vector<int> groupSizes;
    for (WORD i = 0; i < header->count; ++i) {
        const GroupIconEntry &entry = header->entries[i];
        groupSizes.push_back(entry.width == 0 ? 256 : entry.width);
        EXPECT_EQ(entry.bitsPerPixel, 32) << groupSizes.back();
    }
    std::sort(groupSizes.begin(), groupSizes.end());
    EXPECT_EQ(groupSizes, fileSizes);

    // Windows itself picks each size out of the group.
    for (const int size : fileSizes) {
        auto *icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info)) << size;
        BITMAP colour{};
        ASSERT_NE(GetObjectW(info.hbmColor, sizeof colour, &colour), 0) << size;
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST(WindowsResources, ManifestIsTheOneWritten)
{
    const std::string manifest = resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    ASSERT_FALSE(manifest.empty()) << "no manifest resource";
    EXPECT_EQ(manifest, readFile(MANIFEST_FILE));
}

} // namespace
