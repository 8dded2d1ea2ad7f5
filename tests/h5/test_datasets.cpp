/*
 * Checks that datasets keep their values, extent and type in an HDF5 file, and that writes and
 * reads which do not fit are refused. Arrays pass as flat vectors beside a list of dimensions. The
 * first two tests reopen the file before reading; the last works on datasets still open.
 */
#include "h5_fixture.h"

#include "support/testing.h"

#include <cstdint>
#include <numeric>
#include <vector>

namespace tervalis::testing {
namespace {

using DatasetTest = H5FileTest;

TEST_F(DatasetTest, NumberArraysRoundTripWholeWithTheirExtent)
{
    std::vector<double> real(1024);
    std::iota(real.begin(), real.end(), -3.25);
    std::vector<double> complex(2 * 512);
    std::iota(complex.begin(), complex.end(), 0.5);
    std::vector<std::uint8_t> image(377 * 496 * 3);
    // Multiplying by 7 modulo 256 repeats only after 256 elements (index 37 gives 259, stored as
    // 3), so shifted or swapped data would show.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7);

    root.create_dataset("real", h5::Type::FLOAT64, {1024}).write(real);
    root.create_dataset("complex", h5::Type::FLOAT64, {2, 512}).write(complex);
    root.create_dataset("image", h5::Type::UINT8, {377, 496, 3}).write(image);
    // Never written: its 2 * 2 * 3 = 12 elements must read as zeros.
    root.create_dataset("black", h5::Type::UINT8, {2, 2, 3});
    reopen();

    const h5::Dataset r = root.open_dataset("real");
    EXPECT_EQ(r.dims(), (std::vector<std::size_t>{1024}));
    EXPECT_EQ(r.type(), h5::Type::FLOAT64);
    EXPECT_TRUE(same_values(r.read<double>(), real));
    EXPECT_EQ(root.open_dataset("complex").dims(), (std::vector<std::size_t>{2, 512}));
    EXPECT_TRUE(same_values(root.open_dataset("complex").read<double>(), complex));
    const h5::Dataset i = root.open_dataset("image");
    EXPECT_EQ(i.dims(), (std::vector<std::size_t>{377, 496, 3}));
    EXPECT_EQ(i.type(), h5::Type::UINT8);
    EXPECT_EQ(i.read<std::uint8_t>(), image);
    EXPECT_EQ(root.open_dataset("black").read<std::uint8_t>(), std::vector<std::uint8_t>(12, 0));
}

TEST_F(DatasetTest, EmptyDatasetCarriesOnlyAttributes)
{
    // It has no extent at all, so there are no dimensions, and a read gives an empty vector
    // instead of failing.
    h5::Dataset marker = root.create_empty_dataset("0");
    marker.create_attribute("position", h5::Type::FLOAT64, 12.5);
    reopen();
    const h5::Dataset d = root.open_dataset("0");
    EXPECT_TRUE(d.is_empty());
    EXPECT_EQ(d.element_count(), 0u);
    EXPECT_TRUE(d.dims().empty());
    EXPECT_EQ(d.type(), h5::Type::FLOAT32);
    EXPECT_TRUE(d.read<double>().empty());
    EXPECT_EQ(d.read_attribute("position").to_double(), 12.5);
    EXPECT_FALSE(root.open_dataset("0").is_group());
}

TEST_F(DatasetTest, WritesAndReadsThatDoNotFitAreRefused)
{
    h5::Dataset image = root.create_dataset("image", h5::Type::UINT8, {2, 3});
    h5::Dataset values = root.create_dataset("values", h5::Type::FLOAT32, {2});
    const std::vector<std::uint8_t> pixels{1, 2, 3, 4, 5, 6};
    // Stored before the refused writes, so that the read after them can prove that the pixels are
    // untouched.
    image.write(pixels);

    EXPECT_THROW(image.write(std::vector<std::uint8_t>{1, 2, 3}), h5::ValueError);
    // The count of six is right; it is the type that is refused, although 1.0 is a whole number.
    EXPECT_THROW(image.write(std::vector<double>(6, 1.0)), h5::ValueError);
    EXPECT_THROW(values.write(std::vector<double>{1.0, 1e39}), h5::ValueError);
    EXPECT_THROW(values.read<std::uint8_t>(), h5::ValueError);
    EXPECT_EQ(image.read<std::uint8_t>(), pixels);

    // The same dataset takes values in range, rounded to 32-bit floats: 0.1 changes and -2.0 is
    // exact.
    values.write(std::vector<double>{0.1, -2.0});
    EXPECT_EQ(values.read<double>(), (std::vector<double>{0.10000000149011612, -2.0}));
    // Reading bytes as doubles loses nothing, so it is allowed, unlike floats as bytes above.
    EXPECT_EQ(image.read<double>(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_THROW(root.create_dataset("texts", h5::Type::TEXT, {2}), h5::ValueError);
}

}  // namespace
}  // namespace tervalis::testing
