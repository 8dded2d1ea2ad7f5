// The metadata cache of an open file raised for one batch of work and set back after it.

#include "h5_fixture.h"

#include "h5/cache.h"
#include "support/logcapture.h"

#include <hdf5.h>

#include <functional>
#include <vector>

namespace tervalis::testing {
namespace {

using Cache = H5FileTest;

struct CacheState {
    std::size_t configured = 0;  // the most the cache may grow to
    std::size_t size = 0;        // what it may hold now
    std::size_t used = 0;
};

CacheState cache_state(const h5::File& file)
{
    H5AC_cache_config_t config{};
    config.version = H5AC__CURR_CACHE_CONFIG_VERSION;
    EXPECT_GE(H5Fget_mdc_config(file.id(), &config), 0);
    CacheState state;
    state.configured = config.max_size;
    std::size_t min_clean = 0;
    int entries = 0;
    EXPECT_GE(H5Fget_mdc_size(file.id(), &state.size, &min_clean, &state.used, &entries), 0);
    return state;
}

constexpr std::size_t raised_size = 16 * 1024 * 1024;
constexpr std::size_t many = h5::RaisedMetadataCache::few_objects;

TEST_F(Cache, ItHoldsMoreWhileRaisedAndAsMuchAsBeforeAfter)
{
    const CacheState before = cache_state(file);
    ASSERT_LT(before.configured, raised_size);
    {
        // A read over a few objects fits the usual ceiling.
        const h5::RaisedMetadataCache few(root, many - 1, raised_size);
        EXPECT_EQ(cache_state(file).configured, before.configured);
    }
    {
        // A walk whose objects are not counted is raised for all the same.
        const h5::RaisedMetadataCache walk(root, h5::RaisedMetadataCache::Uncounted::WALK, raised_size);
        EXPECT_EQ(cache_state(file).configured, raised_size);
    }
    EXPECT_EQ(cache_state(file).configured, before.configured);
    {
        const h5::RaisedMetadataCache raised(root, many, raised_size);
        EXPECT_EQ(cache_state(file).configured, raised_size);
        EXPECT_EQ(cache_state(file).size, raised_size);
        {
            // Already that large: a second one changes nothing, nor does its end.
            const h5::RaisedMetadataCache again(root.create_group("g"), many, raised_size / 2);
            EXPECT_EQ(cache_state(file).size, raised_size);
        }
        EXPECT_EQ(cache_state(file).size, raised_size);
    }
    EXPECT_EQ(cache_state(file).configured, before.configured);
    EXPECT_EQ(cache_state(file).size, before.size);
}

TEST_F(Cache, AnObjectOutsideAnyFileRaisesNothingAndIsLogged)
{
    const LogCapture log;
    const CacheState before = cache_state(file);
    EXPECT_NO_THROW(h5::RaisedMetadataCache(h5::Object(), many, raised_size));
    EXPECT_EQ(cache_state(file).configured, before.configured);
    EXPECT_EQ(log.lines_starting_with(QStringLiteral("ERROR")).size(), 1);
}

// What the raised cache held beyond the usual ceiling leaves it as the file goes on, written out
// before the next flush: the flush keeps it, going back to the last flush undoes it all.
TEST_F(Cache, WritesHeldBeyondTheCeilingAreKeptOrUndoneAsAnyOthers)
{
    const int groups = 800;
    const std::vector<double> values(1000, 0.5);  // 8 KB in each object header
    const struct {
        const char* name;
        std::function<void(h5::File&)> end;
        std::size_t kept;
    } cases[] = {
        {"flushed", [](h5::File& f) { f.flush(); }, std::size_t(groups) + 1},
        {"reverted", [](h5::File& f) { f.revert(); }, 1},
    };
    for (const auto& c : cases) {
        file.close();
        h5::File::create(path, h5::File::Create::TRUNCATE).close();
        file = h5::File::open(path);
        file.root().create_group("before");
        file.flush();
        const std::size_t ceiling = cache_state(file).configured;
        {
            const h5::RaisedMetadataCache raised(file.root(), many, raised_size);
            h5::Group written = file.root().create_group("written");
            for (int i = 0; i < groups; ++i)
                written.create_group(std::to_string(i)).create_attribute("values", h5::Type::FLOAT64, values);
            ASSERT_GT(cache_state(file).used, ceiling) << c.name;
        }
        // A further write makes room: the cache is back under its ceiling.
        file.root().create_group("after").create_attribute("values", h5::Type::FLOAT64, values);
        EXPECT_LE(cache_state(file).used, ceiling) << c.name;
        c.end(file);
        file.close();
        file = h5::File::open(path);
        std::size_t kept = 1;
        if (file.root().contains("written")) {
            const h5::Group written = file.root().open_group("written");
            kept += written.member_names().size();
            EXPECT_EQ(written.open_group("799").read_attribute("values").to_doubles(), values) << c.name;
        }
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_EQ(file.root().contains("after"), c.kept > 1) << c.name;
    }
}

}  // namespace
}  // namespace tervalis::testing
