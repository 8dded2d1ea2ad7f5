#pragma once

// The pieces of the bare HDF5 loops the benchmarks measure the program against.

#include <hdf5.h>

#include <string>
#include <vector>

namespace tervalis::bench {

// The measurements of the first capture specification in a project of one database, unit and point.
inline constexpr const char* first_spec_data_path = "/DATABASES/0/UNITS/0/POINTS/0/SPECS/0/DATA";

// A file access list whose files close every object left open with them.
inline hid_t strong_close_access()
{
    const hid_t fapl = H5Pcreate(H5P_FILE_ACCESS);
    H5Pset_fclose_degree(fapl, H5F_CLOSE_STRONG);
    return fapl;
}

// The type a variable-length UTF-8 text attribute is read as.
inline hid_t utf8_text_type()
{
    const hid_t text = H5Tcopy(H5T_C_S1);
    H5Tset_size(text, H5T_VARIABLE);
    H5Tset_cset(text, H5T_CSET_UTF8);
    return text;
}

// The names of the links in `group`, in name order.
inline std::vector<std::string> link_names(hid_t group)
{
    std::vector<std::string> names;
    H5Literate(
        group, H5_INDEX_NAME, H5_ITER_INC, nullptr,
        [](hid_t, const char* name, const H5L_info_t*, void* found) {
            static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            return herr_t(0);
        },
        &names);
    return names;
}

// Reads the attribute `name` of `object` as `type` into `into`.
inline void read_attribute(hid_t object, const char* name, hid_t type, void* into)
{
    const hid_t attribute = H5Aopen(object, name, H5P_DEFAULT);
    H5Aread(attribute, type, into);
    H5Aclose(attribute);
}

}  // namespace tervalis::bench
