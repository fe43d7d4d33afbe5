var searchData=
[
  ['repetitioncountforever_0',['RepetitionCountForever',['../classOrvane_1_1Motion_1_1IO.html#a53cd4145730a5306ef3a3a15618aaa7b',1,'Orvane::Motion::IO']]]
];
