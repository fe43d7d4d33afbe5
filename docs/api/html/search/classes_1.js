var searchData=
[
  ['io_0',['IO',['../classOrvane_1_1Motion_1_1IO.html',1,'Orvane::Motion']]]
];
