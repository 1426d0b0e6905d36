#include "platform/gdi/PathBracket.h"

#include <cairo.h>

namespace ZAV {
namespace Gdi {

namespace {

void DestroyContext(_cairo* cr)
{
    cairo_destroy(cr);
}

// The open bracket's shapes so far on a context of their own, placed by
// the same transform, and how many path elements they take; null when
// cairo cannot make it.
std::shared_ptr<_cairo> CopyOfBracket(cairo_t* open, size_t& elements)
{
    std::shared_ptr<_cairo> copy = ScratchContext();
    if (!copy)
        return nullptr;
    cairo_matrix_t placed;
    cairo_get_matrix(open, &placed);
    cairo_identity_matrix(open);
    cairo_path_t* shapes = cairo_copy_path(open);
    cairo_set_matrix(open, &placed);
    if (shapes->status == CAIRO_STATUS_SUCCESS) {
        cairo_append_path(copy.get(), shapes);
        elements = static_cast<size_t>(shapes->num_data);
    }
    const bool copied = shapes->status == CAIRO_STATUS_SUCCESS && cairo_status(copy.get()) == CAIRO_STATUS_SUCCESS;
    cairo_path_destroy(shapes);
    cairo_set_matrix(copy.get(), &placed);
    return copied ? copy : nullptr;
}

}  // namespace

std::shared_ptr<_cairo> ScratchContext()
{
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    if (cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(scratch);
        return nullptr;
    }
    std::shared_ptr<_cairo> cr(cairo_create(scratch), DestroyContext);
    cairo_surface_destroy(scratch);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return cr;
}

PathBracket::PathBracket(const PathBracket& other) : ended(other.ended)
{
    if (other.open)
        open = CopyOfBracket(other.open.get(), copiedElements);
}

PathBracket& PathBracket::operator=(const PathBracket& other)
{
    if (this != &other)
        *this = PathBracket(other);
    return *this;
}

}  // namespace Gdi
}  // namespace ZAV
