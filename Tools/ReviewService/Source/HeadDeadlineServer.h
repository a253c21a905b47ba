#pragma once

#include <httplib.h>

#include <chrono>

namespace OstraReview
{
	/**
	 * An HTTP server that gives each request head a deadline as a whole: from its first byte, a client
	 * has that long to send the request line and every header, however it spaces them, or the
	 * connection is dropped. The per-read time-out alone lets a client that trickles one byte at a time
	 * hold its connection (and a worker) for hours.
	 */
	class HeadDeadlineServer : public httplib::Server
	{
	public:
		explicit HeadDeadlineServer(std::chrono::milliseconds InHeadDeadline) : HeadDeadline(InHeadDeadline) {}

		/** Called once the head of the calling worker's request is read (the pre-routing handler does). */
		static void HeadReceived();

		/**
		 * Ends the calling worker's connection once its reply is written: for a request whose body was refused
		 * unread or read only in part, whose rest must never be taken for a next request.
		 */
		static void CloseAfterReply();

	private:
		bool process_and_close_socket(socket_t Sock) override;

		std::chrono::milliseconds HeadDeadline;
	};
} // namespace OstraReview
