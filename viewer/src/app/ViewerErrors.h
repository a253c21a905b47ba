#pragma once

#include <stdexcept>

namespace ostra::common
{
	/** A file that had to be read does not exist. */
	class FileNotFoundError : public std::runtime_error
	{
	public:
		using std::runtime_error::runtime_error;
	};

	/** A file that had to be read is larger than its reader takes. */
	class FileTooLargeError : public std::runtime_error
	{
	public:
		using std::runtime_error::runtime_error;
	};
} // namespace ostra::common

namespace ostra::capture
{
	/** An existing image file that its decoder cannot read. */
	class InvalidImageError : public std::runtime_error
	{
	public:
		using std::runtime_error::runtime_error;
	};
} // namespace ostra::capture
