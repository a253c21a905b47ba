#include "HeadDeadlineServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace OstraReview
{
	namespace
	{
		using Clock = std::chrono::steady_clock;

		/** A connection's byte stream whose reads fail once the current head's deadline has passed. */
		class DeadlineStream final : public httplib::Stream
		{
		public:
			DeadlineStream(int InSock, std::chrono::microseconds InReadTimeout,
			               std::chrono::microseconds InWriteTimeout)
			    : Sock(InSock), ReadTimeout(InReadTimeout), WriteTimeout(InWriteTimeout)
			{
			}

			void StartHead(Clock::time_point Deadline)
			{
				HeadDeadline = Deadline;
				bInHead = true;
			}
			void EndHead() { bInHead = false; }
			/** Whether the connection ends after the current reply. */
			bool bCloseAfterReply = false;
			/** Whether bytes of a next request are already read ahead. */
			bool HasBuffered() const { return Buffered < Filled; }

			bool is_readable() const override { return Buffered < Filled || Wait(POLLIN, ReadWait()); }
			bool is_writable() const override { return Wait(POLLOUT, WriteTimeout); }

			ssize_t read(char* Ptr, size_t Size) override
			{
				if (Buffered < Filled)
				{
					const size_t Taken = std::min(Size, Filled - Buffered);
					std::memcpy(Ptr, Buffer + Buffered, Taken);
					Buffered += Taken;
					return ssize_t(Taken);
				}
				if (!Wait(POLLIN, ReadWait()))
				{
					return -1;
				}
				if (Size >= sizeof(Buffer))
				{
					return Receive(Ptr, Size);
				}
				const ssize_t Got = Receive(Buffer, sizeof(Buffer));
				if (Got <= 0)
				{
					return Got;
				}
				Filled = size_t(Got);
				Buffered = std::min(Size, Filled);
				std::memcpy(Ptr, Buffer, Buffered);
				return ssize_t(Buffered);
			}

			ssize_t write(const char* Ptr, size_t Size) override
			{
				if (!is_writable())
				{
					return -1;
				}
				ssize_t Sent;
				do
				{
					Sent = ::send(Sock, Ptr, Size, MSG_NOSIGNAL);
				} while (Sent < 0 && errno == EINTR);
				return Sent;
			}

			void get_remote_ip_and_port(std::string& Ip, int& Port) const override { Describe(true, Ip, Port); }
			void get_local_ip_and_port(std::string& Ip, int& Port) const override { Describe(false, Ip, Port); }
			socket_t socket() const override { return Sock; }

		private:
			std::chrono::microseconds ReadWait() const
			{
				if (!bInHead)
				{
					return ReadTimeout;
				}
				const auto Left = std::chrono::duration_cast<std::chrono::microseconds>(HeadDeadline - Clock::now());
				return std::max(std::chrono::microseconds(0), std::min(Left, ReadTimeout));
			}

			bool Wait(short Events, std::chrono::microseconds Timeout) const
			{
				pollfd Poll{Sock, Events, 0};
				int Ready;
				do
				{
					Ready = ::poll(&Poll, 1, int((Timeout.count() + 999) / 1000));
				} while (Ready < 0 && errno == EINTR);
				return Ready > 0 && (Poll.revents & (Events | POLLHUP | POLLERR));
			}

			ssize_t Receive(char* Ptr, size_t Size) const
			{
				ssize_t Got;
				do
				{
					Got = ::recv(Sock, Ptr, Size, 0);
				} while (Got < 0 && errno == EINTR);
				return Got;
			}

			void Describe(bool bPeer, std::string& Ip, int& Port) const
			{
				sockaddr_storage Address{};
				socklen_t Length = sizeof(Address);
				const int Result = bPeer ? ::getpeername(Sock, reinterpret_cast<sockaddr*>(&Address), &Length)
				                         : ::getsockname(Sock, reinterpret_cast<sockaddr*>(&Address), &Length);
				if (Result != 0)
				{
					return;
				}
				char Text[INET6_ADDRSTRLEN] = {};
				if (Address.ss_family == AF_INET)
				{
					const auto* V4 = reinterpret_cast<const sockaddr_in*>(&Address);
					::inet_ntop(AF_INET, &V4->sin_addr, Text, sizeof(Text));
					Port = ntohs(V4->sin_port);
				}
				else if (Address.ss_family == AF_INET6)
				{
					const auto* V6 = reinterpret_cast<const sockaddr_in6*>(&Address);
					::inet_ntop(AF_INET6, &V6->sin6_addr, Text, sizeof(Text));
					Port = ntohs(V6->sin6_port);
				}
				Ip = Text;
			}

			int Sock;
			std::chrono::microseconds ReadTimeout;
			std::chrono::microseconds WriteTimeout;
			Clock::time_point HeadDeadline;
			bool bInHead = false;
			char Buffer[4096];
			size_t Buffered = 0;
			size_t Filled = 0;
		};

		/** The stream of the request the calling worker is reading. */
		thread_local DeadlineStream* CurrentStream = nullptr;
	} // namespace

	void HeadDeadlineServer::HeadReceived()
	{
		if (CurrentStream)
		{
			CurrentStream->EndHead();
		}
	}

	void HeadDeadlineServer::CloseAfterReply()
	{
		if (CurrentStream)
		{
			CurrentStream->bCloseAfterReply = true;
		}
	}

	bool HeadDeadlineServer::process_and_close_socket(socket_t Sock)
	{
		using std::chrono::microseconds;
		using std::chrono::seconds;
		DeadlineStream Stream(Sock, seconds(read_timeout_sec_) + microseconds(read_timeout_usec_),
		                      seconds(write_timeout_sec_) + microseconds(write_timeout_usec_));
		CurrentStream = &Stream;
		bool bResult = false;
		// Up to the keep-alive count of requests, each waited for up to the keep-alive time-out; each
		// head's deadline runs from the moment its first byte can be read.
		for (size_t Left = keep_alive_max_count_; Left > 0 && svr_sock_ != INVALID_SOCKET; --Left)
		{
			pollfd Poll{Sock, POLLIN, 0};
			int Ready = Stream.HasBuffered() ? 1 : -1;
			while (Ready < 0)
			{
				Ready = ::poll(&Poll, 1, int(keep_alive_timeout_sec_ * 1000));
				if (Ready < 0 && errno != EINTR)
				{
					break;
				}
			}
			if (Ready <= 0)
			{
				break;
			}
			Stream.StartHead(Clock::now() + HeadDeadline);
			bool bClosed = false;
			bResult = process_request(Stream, Left == 1, bClosed, nullptr);
			if (!bResult || bClosed || Stream.bCloseAfterReply)
			{
				break;
			}
		}
		CurrentStream = nullptr;
		if (Stream.bCloseAfterReply)
		{
			// The client may still be sending the body that was refused: closing with it unread would reset
			// the connection and could take the reply with it. Read and drop what comes, for a moment.
			::shutdown(Sock, SHUT_WR);
			const auto Until = Clock::now() + std::chrono::seconds(2);
			char Discard[16384];
			pollfd Poll{Sock, POLLIN, 0};
			while (Clock::now() < Until && ::poll(&Poll, 1, 200) > 0 && ::recv(Sock, Discard, sizeof(Discard), 0) > 0)
			{
			}
		}
		::shutdown(Sock, SHUT_RDWR);
		::close(Sock);
		return bResult;
	}
} // namespace OstraReview
